#pragma once

#include "base/error.h"
#include "base/unique_fd.h"
#include "shell/hand_over_listener.h"
#include "shell/plugin.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace palvo::shell {

class App;

// Ends the process; the default flushes standard output and error and calls _exit.
using EndProcess = std::function<void(int status)>;
void end_process_now(int status);

// UI thread only, except the listener thread it owns. At most one instance per user:
// the first holds `<runtime>/<identifier>-sim.lock` and listens on
// `<runtime>/<identifier>-sic.sock`; a second launch hands its folder and arguments
// over there, waits until the first has handled them, and ends with status 0.
class SingleInstancePlugin final : public Plugin {
public:
    explicit SingleInstancePlugin(SecondInstanceCallback, EndProcess = end_process_now);
    ~SingleInstancePlugin() override;

    std::string_view name() const override { return "single-instance"; }
    Expected<void> initialize(App&) override;
    void on_exit(App&) override;

    // True when this instance receives hand-overs.
    bool listening() const { return m_listener.joinable(); }

private:
    void stop();

    SecondInstanceCallback m_callback;
    EndProcess m_end_process;
    UniqueFd m_lock;
    std::string m_socket_path;
    std::shared_ptr<HandOverChannel> m_channel;
    // Owned here: started by initialize in a first instance, stopped and joined by on_exit
    // or the destructor. It only accepts, reads frames and posts to the UI thread.
    std::thread m_listener;
};

} // namespace palvo::shell
