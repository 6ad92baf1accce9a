// Listing and describing the monitors for easy mode: each monitor's key comes from its
// hardware id when its display devices give one, else from its work area. UI thread
// only (the shell's monitor queries); nothing is kept between calls.
#include "windows/easy_mode_monitors.h"

#include "base/saturate.h"
#include "base/try.h"
#include "base/utf8.h"
#include "base/white_space.h"
#include "shell/desktop.h"
#include "shell/window.h"
#include "windows/easy_mode_geometry.h"
#include "windows/monitor_keys.h"

#include <algorithm>

namespace palvo::windows {

namespace {

// Bounds the walk in monitor_hardware_id to indices 0 to 31, so it ends even if the query keeps
// answering.
constexpr std::uint32_t max_display_devices = 32;

// The id up to its first NUL (all 128 units without one); none when empty or not UTF-16.
std::optional<std::string> device_id_text(shell::DisplayDevice const& device)
{
    std::u16string_view id(device.device_id.data(), device.device_id.size());
    // With no NUL, find gives npos, which substr cuts down to the full length.
    id = id.substr(0, id.find(u'\0'));
    if (id.empty())
        return std::nullopt;
    return utf8_of(id);
}

} // namespace

// An active device with a readable id wins at once; otherwise the first readable id is returned
// after the walk. With an inactive A, an active device without an id and an active B, the result
// is B; without B it is A.
std::optional<std::string> monitor_hardware_id(shell::Desktop& desktop, std::string_view device_name)
{
    auto name = trim_white_space(device_name);
    if (name.empty())
        return std::nullopt;
    auto wide = utf16_of(name);
    std::optional<std::string> fallback;
    for (std::uint32_t index = 0; index < max_display_devices; ++index) {
        // The flag asks Windows to put the device interface name in device_id.
        auto device = desktop.enum_display_devices(wide, index, shell::get_device_interface_name);
        // No device at this index means the list has ended, while a device without a readable id
        // is merely skipped.
        if (!device)
            break;
        auto id = device_id_text(*device);
        if (!id)
            continue;
        if (device->state_flags & shell::display_device_active)
            return id;
        if (!fallback)
            fallback = std::move(id);
    }
    return fallback;
}

MonitorDescription describe_monitor(shell::Desktop& desktop, shell::Monitor const& monitor, bool is_primary)
{
    auto const& area = monitor.work_area;
    std::optional<std::string> key;
    // With no name or no id, key stays empty and the work area supplies it below.
    if (monitor.name)
        if (auto id = monitor_hardware_id(desktop, *monitor.name))
            key = hardware_key(trim_white_space(*id));
    // The fallback key takes the sizes and scale as the shell gave them, while the stored sizes
    // are saturated to i32. is_primary enters only this fallback key.
    return MonitorDescription {
        .key = key ? std::move(*key)
                   : work_area_key(area.position.x, area.position.y, area.size.width, area.size.height,
                       monitor.scale_factor, is_primary),
        .name = monitor.name,
        .x = area.position.x,
        .y = area.position.y,
        .width = saturate_i32(area.size.width),
        .height = saturate_i32(area.size.height),
        .scale = monitor.scale_factor,
    };
}

Expected<std::vector<MonitorDescription>> list_monitors(shell::Window& window, shell::Desktop& desktop)
{
    auto [available, primary] = TRY(window.monitor_layout());
    std::optional<std::size_t> primary_index;
    if (primary) {
        // The primary is reported apart from the list, so it is found again by work area and
        // scale. Scales are compared through scale_key instead of as raw doubles.
        auto same = [&](shell::Monitor const& monitor) {
            return monitor.work_area == primary->work_area
                && scale_key(monitor.scale_factor) == scale_key(primary->scale_factor);
        };
        if (auto found = std::ranges::find_if(available, same); found != available.end())
            primary_index = static_cast<std::size_t>(found - available.begin());
    }
    std::vector<MonitorDescription> monitors;
    // An empty primary_index equals no index, so without a match no monitor is described as
    // primary and the shell's order stays.
    for (std::size_t i = 0; i < available.size(); ++i)
        monitors.push_back(describe_monitor(desktop, available[i], i == primary_index));
    if (primary_index) {
        auto key = monitors[*primary_index].key;
        auto first = std::ranges::find_if(monitors, [&](auto const& monitor) { return monitor.key == key; });
        // Moves that one monitor to the front and shifts those before it back by one, keeping
        // their order: A, B, P, C becomes P, A, B, C.
        std::rotate(monitors.begin(), first, first + 1);
    }
    return monitors;
}

// List order decides between several matches, so list_monitors putting the primary first matters
// here. The clamp also rewrites the settlement's key to the monitor's current one. An expanded
// settlement with no edge at x 1700 on a 1920 wide logical area comes back at 1920 - 360 = 1560.
std::optional<LocatedSettlement> find_matching_monitor(
    std::vector<MonitorDescription> const& monitors, settings::EasyModeSettlement const& settlement)
{
    for (auto const& monitor : monitors)
        if (monitor_keys_match(monitor.key, settlement.monitor_key))
            return LocatedSettlement { monitor, clamp_settlement(monitor, settlement) };
    return std::nullopt;
}

std::optional<MonitorDescription> monitor_holding(
    std::vector<MonitorDescription> const& monitors, settings::EasyModePhysicalPoint point)
{
    // The right and bottom borders are exclusive: with work areas meeting at x 1920, that point
    // belongs to the one starting there.
    auto found = std::ranges::find_if(monitors, [&](auto const& monitor) { return holds(monitor, point); });
    if (found == monitors.end())
        return std::nullopt;
    return *found;
}

} // namespace palvo::windows
