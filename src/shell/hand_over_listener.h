#pragma once

#include "base/unique_fd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace palvo::shell {

class App;

// Called on the UI thread with a second launch's arguments (program path first) and working folder.
using SecondInstanceCallback = std::function<void(App&, std::vector<std::string> args, std::string cwd)>;

// What the single-instance plugin (UI thread) and its listener thread share: the sockets,
// the stop flag, and which connections' hand-overs have been handled on the UI thread.
struct HandOverChannel {
    UniqueFd socket;
    UniqueFd wake; // an eventfd: readable once a stop is asked or a hand-over was handled
    std::mutex mutex;
    bool stopping { false };
    std::vector<std::uint64_t> handled; // connections to answer

    void signal() const;
    void mark_handled(std::uint64_t connection);
    // The listener returns soon after; any thread.
    void request_stop();
};

// The listener thread's body, until a stop is asked or the socket fails. Serves every
// connection on its own: a frame in (shell/hand_over_frame.h, within its own deadline), the
// callback posted to the UI thread, one byte out once it ran. A slow or silent peer holds up
// nobody else.
void listen_for_hand_overs(
    std::shared_ptr<HandOverChannel> channel, App& app, SecondInstanceCallback callback);

} // namespace palvo::shell
