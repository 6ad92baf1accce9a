// The window-state file's form: one object of window labels to records, read
// strictly (a file of another shape is no state at all) and written in a fixed order.
// It is read in one pass, no deeper than a hand-edited file may nest.
#include "shell/window_state.h"

#include "base/file_reading.h"
#include "wire/json.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>

namespace palvo::shell {

namespace {

using json = wire::Json;
using nlohmann::ordered_json;

// Gives nothing for a missing key, a value that is not an integer (800.0 is a float and is
// refused) or one outside the range of `Integer`, so no value is silently cut down.
template<typename Integer> std::optional<Integer> integer_member(json const& record, char const* key)
{
    auto found = record.find(key);
    if (found == record.end() || !found->is_number_integer())
        return std::nullopt;
    // Unsigned values are tested in their own type first. Read as signed, 18446744073709551615
    // would turn into -1 and pass as a valid `x`.
    if (found->is_number_unsigned()) {
        auto value = found->get<std::uint64_t>();
        if (value > std::uint64_t(std::numeric_limits<Integer>::max()))
            return std::nullopt;
        return Integer(value);
    }
    // Only values stored as signed get here. For `width` the lower bound is 0, so -1 is refused;
    // for `x` it is -2147483648, so -1 is kept.
    auto value = found->get<std::int64_t>();
    if (value < std::int64_t(std::numeric_limits<Integer>::min())
        || value > std::int64_t(std::numeric_limits<Integer>::max()))
        return std::nullopt;
    return Integer(value);
}

std::optional<bool> bool_member(json const& record, char const* key)
{
    auto found = record.find(key);
    if (found == record.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

// All ten members must be present and of the right type; there is no falling back to the defaults
// of `WindowState`. Members with other names are ignored.
std::optional<WindowState> read_record(json const& record)
{
    if (!record.is_object())
        return std::nullopt;
    auto width = integer_member<std::uint32_t>(record, "width");
    auto height = integer_member<std::uint32_t>(record, "height");
    auto x = integer_member<std::int32_t>(record, "x");
    auto y = integer_member<std::int32_t>(record, "y");
    auto prev_x = integer_member<std::int32_t>(record, "prev_x");
    auto prev_y = integer_member<std::int32_t>(record, "prev_y");
    auto maximized = bool_member(record, "maximized");
    auto visible = bool_member(record, "visible");
    auto decorated = bool_member(record, "decorated");
    auto fullscreen = bool_member(record, "fullscreen");
    if (!width || !height || !x || !y || !prev_x || !prev_y || !maximized || !visible || !decorated
        || !fullscreen)
        return std::nullopt;
    // Filled by position, so the order must match the declaration of `WindowState`. Swapping two
    // neighbours of one type, such as `x` and `y`, would still compile.
    return WindowState { *width, *height, *x, *y, *prev_x, *prev_y, *maximized, *visible, *decorated,
        *fullscreen };
}

} // namespace

// The map iterates in label order and `ordered_json` keeps insertion order, so equal states give
// identical text.
std::string format_window_states(WindowStates const& states)
{
    auto root = ordered_json::object();
    wire::reserve_members(root, states.size());
    for (auto const& [label, state] : states) // sorted and unique
        wire::append_new_member(root, label,
            ordered_json {
                { "width", state.width },
                { "height", state.height },
                { "x", state.x },
                { "y", state.y },
                { "prev_x", state.prev_x },
                { "prev_y", state.prev_y },
                { "maximized", state.maximized },
                { "visible", state.visible },
                { "decorated", state.decorated },
                { "fullscreen", state.fullscreen },
            });
    // With `replace`, a label holding invalid UTF-8 is written with replacement characters where
    // `dump` would otherwise throw. Such a label reads back as a different one.
    return root.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

// An empty result can mean unreadable text, a wrong shape or an object without members; the caller
// cannot tell which.
WindowStates parse_window_states(std::string_view text)
{
    auto root = wire::parse_body(text, max_read_file_nesting);
    if (!root || !root->is_object())
        return {};
    WindowStates states;
    for (auto const& [label, value] : root->items()) {
        auto state = read_record(value);
        // One bad record discards those already collected too, so the result is the whole file or
        // nothing.
        if (!state)
            return {};
        states.emplace(label, *state);
    }
    return states;
}

} // namespace palvo::shell
