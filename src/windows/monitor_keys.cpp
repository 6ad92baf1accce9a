// Monitor keys: writing the current forms and reading every form a settings file may
// hold. Pure functions, any thread.
#include "windows/monitor_keys.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace palvo::windows {

namespace {

// The older prefix also begins the current form; what tells them apart is the number the older
// forms need right after it.
constexpr std::string_view work_area_prefix = "monitor-work-area-";
constexpr std::string_view older_prefix = "monitor-";

// Decimal: an optional single "+" (or "-" for a signed type), then digits only.
template<typename T> std::optional<T> parse_number(std::string_view text)
{
    // from_chars does not accept a plus, so the sign is taken off by hand. A second sign is
    // refused below, as is a minus for an unsigned type: "+5" gives 5, while "+-5" gives nothing.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || (std::is_signed_v<T> && text.front() == '-'))) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    // from_chars takes the sign itself for signed types; hand it back the minus.
    std::string digits = negative ? fmt::format("-{}", text) : std::string(text);
    T value {};
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text has to be consumed: "12a" stops early and a number too large for T sets the
    // error, and both give nothing.
    if (error != std::errc {} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Both parts are views into the searched text, so they are valid only as long as the key they were
// cut from.
struct Split {
    std::string_view before;
    std::string_view after;
};

std::optional<Split> split_first(std::string_view text, std::string_view pattern)
{
    auto at = text.find(pattern);
    if (at == std::string_view::npos)
        return std::nullopt;
    return Split { text.substr(0, at), text.substr(at + pattern.size()) };
}

std::optional<Split> split_last(std::string_view text, std::string_view pattern)
{
    auto at = text.rfind(pattern);
    if (at == std::string_view::npos)
        return std::nullopt;
    return Split { text.substr(0, at), text.substr(at + pattern.size()) };
}

// Plain range checks do not depend on the locale and are defined for negative char values, which
// std::isalnum is not.
bool is_ascii_alphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Peels the key from the outside in.
// "monitor-work-area-x-1920-y0-size-1920x1040-scale-1250-primary-0" splits at the scale, then the
// primary flag, then "-y", "-size-" and "x", giving x -1920, y 0, size 1920x1040, scale 1250 and
// primary false. A missing separator ends the parse with nothing.
std::optional<ParsedMonitorKey> parse_work_area_key(std::string_view key)
{
    if (!key.starts_with(work_area_prefix))
        return std::nullopt;
    auto scale_split = split_first(key.substr(work_area_prefix.size()), "-scale-");
    if (!scale_split)
        return std::nullopt;
    auto primary_split = split_first(scale_split->after, "-primary-");
    // The check for the leading "x" also guarantees that substr(1) below has a character to skip.
    if (!primary_split || !scale_split->before.starts_with('x'))
        return std::nullopt;
    auto y_split = split_first(scale_split->before.substr(1), "-y");
    if (!y_split)
        return std::nullopt;
    auto size_split = split_first(y_split->after, "-size-");
    if (!size_split)
        return std::nullopt;
    auto height_split = split_first(size_split->after, "x");
    if (!height_split)
        return std::nullopt;
    auto primary = primary_split->after;
    if (primary != "0" && primary != "1")
        return std::nullopt;
    auto scale = parse_number<std::int64_t>(primary_split->before);
    auto width = parse_number<std::int32_t>(height_split->before);
    auto height = parse_number<std::int32_t>(height_split->after);
    auto x = parse_number<std::int32_t>(y_split->before);
    auto y = parse_number<std::int32_t>(size_split->before);
    if (!scale || !width || !height || !x || !y)
        return std::nullopt;
    return ParsedMonitorKey { .form = MonitorKeyForm::WorkArea,
        .legacy_id = std::nullopt,
        .scale = scale,
        .x = x,
        .y = y,
        .width = *width,
        .height = *height,
        .primary = primary == "1" };
}

// The shared end of both older parsers. Scale, position and primary flag stay empty, which agree()
// later takes as no objection.
std::optional<ParsedMonitorKey> older_key(
    std::string_view id, std::string_view width_text, std::string_view height_text)
{
    auto legacy_id = parse_number<std::uint64_t>(id);
    auto width = parse_number<std::int32_t>(width_text);
    auto height = parse_number<std::int32_t>(height_text);
    if (!legacy_id || !width || !height)
        return std::nullopt;
    return ParsedMonitorKey { .form = MonitorKeyForm::Older,
        .legacy_id = legacy_id,
        .scale = std::nullopt,
        .x = std::nullopt,
        .y = std::nullopt,
        .width = *width,
        .height = *height,
        .primary = std::nullopt };
}

// "monitor-{id}-work-area-{w}x{h}-scale-..."
std::optional<ParsedMonitorKey> parse_older_work_area_key(std::string_view key)
{
    if (!key.starts_with(older_prefix))
        return std::nullopt;
    auto area_split = split_first(key.substr(older_prefix.size()), "-work-area-");
    if (!area_split)
        return std::nullopt;
    // Only the presence of "-scale-" matters here; the text after it is not read.
    auto scale_split = split_first(area_split->after, "-scale-");
    if (!scale_split)
        return std::nullopt;
    auto size_split = split_first(scale_split->before, "x");
    if (!size_split)
        return std::nullopt;
    return older_key(area_split->before, size_split->before, size_split->after);
}

// "monitor-{id}-{device part}-{w}-{h}"
std::optional<ParsedMonitorKey> parse_older_device_key(std::string_view key)
{
    if (!key.starts_with(older_prefix))
        return std::nullopt;
    auto id_split = split_first(key.substr(older_prefix.size()), "-");
    if (!id_split)
        return std::nullopt;
    // Height and width are cut from the end because the device part may hold dashes itself:
    // "monitor-2-A-B-1920-1080" gives id 2, width 1920 and height 1080, with "A-B" dropped.
    auto height_split = split_last(id_split->after, "-");
    if (!height_split)
        return std::nullopt;
    auto width_split = split_last(height_split->before, "-");
    if (!width_split)
        return std::nullopt;
    return older_key(id_split->before, width_split->after, height_split->after);
}

// A value missing on either side counts as agreement, so only two present and different values
// tell monitors apart.
template<typename T> bool agree(std::optional<T> const& a, std::optional<T> const& b)
{
    return !a || !b || *a == *b;
}

} // namespace

std::int64_t scale_key(double scale)
{
    // NaN, infinity, zero and negative scales end here, so the code below sees only positive
    // finite ones: 1.25 becomes 1250.
    if (!std::isfinite(scale) || scale <= 0)
        return 1000;
    double rounded = std::round(scale * 1000);
    // 2^63 is the first double past the i64 range.
    if (!(rounded < 9223372036854775808.0))
        return std::numeric_limits<std::int64_t>::max();
    // The range check above keeps this cast defined, also when the multiplication overflowed to
    // infinity.
    return static_cast<std::int64_t>(rounded);
}

std::string work_area_key(
    std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height, double scale, bool primary)
{
    // parse_work_area_key looks for these same separators in this order, so the two have to change
    // together. The scale is written as an integer: 1.5 becomes "1500".
    return fmt::format("monitor-work-area-x{}-y{}-size-{}x{}-scale-{}-primary-{}", x, y, width, height,
        scale_key(scale), primary ? 1 : 0);
}

std::string hardware_slug(std::string_view id)
{
    // Every byte of a character beyond ASCII is a separator too, so the runs of one
    // such character fold into one "-" like any other separator.
    std::string slug;
    // A dash is added only after a letter or digit, which drops leading separators and folds runs:
    // "##AB  c1#" becomes "ab-c1-", and the step after the loop removes the last dash.
    for (char c : id) {
        if (is_ascii_alphanumeric(c))
            slug.push_back(ascii_lower(c));
        else if (!slug.empty() && slug.back() != '-')
            slug.push_back('-');
    }
    if (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    return slug;
}

std::optional<std::string> hardware_key(std::string_view id)
{
    auto slug = hardware_slug(id);
    if (slug.empty())
        return std::nullopt;
    return "monitor-hardware-" + slug;
}

// The device form accepts nearly any middle text, so it is tried last, after the two stricter
// forms.
std::optional<ParsedMonitorKey> parse_monitor_key(std::string_view key)
{
    if (auto parsed = parse_work_area_key(key))
        return parsed;
    if (auto parsed = parse_older_work_area_key(key))
        return parsed;
    return parse_older_device_key(key);
}

// Matching is not transitive: an older key matches work-area keys of its size at different
// positions, though those do not match each other.
bool monitor_keys_match(std::string_view current, std::string_view remembered)
{
    // Equal text is the only way a hardware key can match, since it does not parse.
    if (current == remembered)
        return true;
    auto a = parse_monitor_key(current);
    auto b = parse_monitor_key(remembered);
    if (!a || !b)
        return false;
    if (a->width != b->width || a->height != b->height)
        return false;
    // Ids are compared only between two older keys, because a work-area key carries none.
    if (a->form == MonitorKeyForm::Older && b->form == MonitorKeyForm::Older && a->legacy_id != b->legacy_id)
        return false;
    return agree(a->primary, b->primary) && agree(a->scale, b->scale) && agree(a->x, b->x)
        && agree(a->y, b->y);
}

} // namespace palvo::windows
