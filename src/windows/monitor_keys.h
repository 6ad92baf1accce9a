#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The texts that name monitors in the remembered settlements and the recency list:
// the two current forms (hardware and work area) and the two older forms that a
// settings file may still hold. Pure functions, any thread.
namespace palvo::windows {

// round(scale x 1000), half away from zero and saturated to i64, for a positive finite
// scale; 1000 for any other.
std::int64_t scale_key(double scale);

// "monitor-work-area-x{}-y{}-size-{}x{}-scale-{}-primary-{}".
std::string work_area_key(
    std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height, double scale, bool primary);

// Lower-case ASCII letters and digits, every other run of characters one "-", none at
// either end.
std::string hardware_slug(std::string_view id);

// "monitor-hardware-{slug}", or none when the slug is empty.
std::optional<std::string> hardware_key(std::string_view id);

enum class MonitorKeyForm {
    WorkArea,
    Older,
};

// What a key says about its monitor; a hardware key never parses.
struct ParsedMonitorKey {
    MonitorKeyForm form { MonitorKeyForm::WorkArea };
    std::optional<std::uint64_t> legacy_id; // older keys only
    std::optional<std::int64_t> scale; // work-area keys only
    std::optional<std::int32_t> x;
    std::optional<std::int32_t> y;
    std::int32_t width { 0 };
    std::int32_t height { 0 };
    std::optional<bool> primary;
    bool operator==(ParsedMonitorKey const&) const = default;
};

std::optional<ParsedMonitorKey> parse_monitor_key(std::string_view key);

// Whether two keys name the same monitor: equal text, or parsed keys that agree on
// size, legacy id, primary flag, scale and position wherever both say one.
bool monitor_keys_match(std::string_view current, std::string_view remembered);

} // namespace palvo::windows
