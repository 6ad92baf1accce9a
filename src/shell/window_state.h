#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace palvo::shell {

// Which parts of a window's state are kept and restored.
enum class StateFlags : std::uint32_t {
    None = 0,
    Size = 1, // inner width and height
    Position = 2, // outer x and y
    Maximized = 4,
    Visible = 8,
    Decorations = 16,
    Fullscreen = 32,
    All = 63,
};

constexpr StateFlags operator|(StateFlags a, StateFlags b)
{
    return StateFlags(std::uint32_t(a) | std::uint32_t(b));
}

constexpr bool has_flag(StateFlags set, StateFlags flag)
{
    return (std::uint32_t(set) & std::uint32_t(flag)) != 0;
}

// The remembered state of one window, in physical pixels. Keys of the file in this order.
struct WindowState {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    std::int32_t prev_x { 0 }; // x before the last move: the place a maximized window returns to
    std::int32_t prev_y { 0 };
    bool maximized { false };
    bool visible { true };
    bool decorated { true };
    bool fullscreen { false };

    bool operator==(WindowState const&) const = default;
    // All defaults counts as no record.
    bool is_default() const { return *this == WindowState {}; }
};

using WindowStates = std::map<std::string, WindowState, std::less<>>;

inline constexpr std::string_view window_state_file_name = ".window-state.json";

// The file's text: pretty-printed, two spaces a level, keys of a record in their order.
std::string format_window_states(WindowStates const&);

// Anything that is not an object of complete records, or nests deeper than a
// hand-edited file may, reads as no records.
WindowStates parse_window_states(std::string_view text);

} // namespace palvo::shell
