#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a second launch sends the first instance: one frame
//     u32 data id | u32 payload length (its NUL included) | payload "cwd|arg0|arg1...\0"
// in host byte order, as both ends are on this machine.
namespace palvo::shell {

inline constexpr std::uint32_t hand_over_data_id = 1542;
inline constexpr std::uint32_t hand_over_max_payload = 64 * 1024;

struct HandOver {
    std::string cwd;
    std::vector<std::string> args;
    bool operator==(HandOver const&) const = default;
};

// "cwd|arg0|arg1...\0" from the folder and the arguments; no escaping.
std::string hand_over_payload(std::string_view cwd, std::vector<std::string> const& args);

// Reads a payload up to its first NUL as UTF-8 (invalid sequences become U+FFFD) and
// splits it at every "|": the first piece is the working folder, the others the arguments.
HandOver parse_hand_over(std::string_view payload);

// The frame's bytes: the data id and the payload's length, then the payload.
std::string frame(std::uint32_t data_id, std::string_view payload);

} // namespace palvo::shell
