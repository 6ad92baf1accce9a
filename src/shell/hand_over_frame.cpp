// The single-instance hand-over frame, written and read: pure functions, any thread.
#include "shell/hand_over_frame.h"

#include "base/utf8.h"

#include <cstring>

namespace palvo::shell {

std::string hand_over_payload(std::string_view cwd, std::vector<std::string> const& args)
{
    std::string payload(cwd);
    payload += '|';
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            payload += '|';
        payload += args[i];
    }
    payload += '\0';
    return payload;
}

HandOver parse_hand_over(std::string_view payload)
{
    // Without a NUL, find gives npos and substr keeps the whole payload.
    payload = payload.substr(0, payload.find('\0'));
    auto text = to_utf8_lossy(payload);
    HandOver result;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        auto bar = text.find('|', start);
        auto piece = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (first)
            result.cwd = std::move(piece);
        else
            result.args.push_back(std::move(piece));
        first = false;
        // Tested only after the piece is stored, so the last one is kept: "/a|x|" gives the
        // arguments "x" and "", and an empty payload gives an empty folder and no arguments.
        if (bar == std::string::npos)
            return result;
        start = bar + 1;
    }
}

std::string frame(std::uint32_t data_id, std::string_view payload)
{
    // The listener reads these 8 bytes first and takes from the length how many more to wait for;
    // "/a|x" with its NUL counts 5.
    std::string bytes(8, '\0');
    auto length = static_cast<std::uint32_t>(payload.size());
    std::memcpy(bytes.data(), &data_id, 4);
    std::memcpy(bytes.data() + 4, &length, 4);
    bytes.append(payload);
    return bytes;
}

} // namespace palvo::shell
