// The easy-mode command values on the wire; the point and settlement readers
// themselves live with the settings records, which store them.
#include "windows/easy_mode_json.h"

#include "settings/easy_mode_settlement_json.h"
#include "settings/enum_texts.h"
#include "wire/argument_reader.h"
#include "wire/reply_json.h"
#include "wire/reply_writer.h"

namespace palvo::windows {

wire::ReplyJson controller_snapshot_to_json(EasyModeControllerSnapshot const& snapshot)
{
    auto visibility
        = [](EasyModeVisibilityMode mode) { return std::string(settings::visibility_mode_texts.text(mode)); };
    wire::ReplyJson out = wire::ReplyJson::object();
    out["activeMonitorKey"] = wire::nullable_json(snapshot.active_monitor_key);
    out["clippedEdge"] = settings::edge_to_json(snapshot.clipped_edge);
    out["configuredVisibilityMode"] = visibility(snapshot.configured_visibility_mode);
    out["effectiveVisibilityMode"] = visibility(snapshot.effective_visibility_mode);
    out["isDesktopAttachmentFallback"] = snapshot.is_desktop_attachment_fallback;
    out["lastError"] = wire::nullable_json(snapshot.last_error);
    out["sizeState"] = std::string(settings::size_state_texts.text(snapshot.size_state));
    return out;
}

Expected<std::string> serialize_controller_snapshot(EasyModeControllerSnapshot const& snapshot)
{
    return wire::dump_compact(controller_snapshot_to_json(snapshot));
}

wire::Answer serialize_controller_snapshot_reply(EasyModeControllerSnapshot const& snapshot)
{
    return wire::reply_or_json_error(serialize_controller_snapshot(snapshot));
}

wire::Answer serialize_point_reply(EasyModePhysicalPoint point)
{
    return wire::reply_or_json_error(wire::dump_compact(settings::point_to_json(point)));
}

wire::ArgResult<EasyModePhysicalPoint> read_physical_point_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<settings::deserialize_easy_mode_physical_point>(request, key);
}

wire::ArgResult<EasyModeSizeState> read_size_state_arg(wire::Request const& request, std::string_view key)
{
    return wire::read_argument<wire::read_enum<settings::size_state_texts>>(request, key);
}

wire::ArgResult<EasyModeVisibilityMode> read_visibility_mode_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<wire::read_enum<settings::visibility_mode_texts>>(request, key);
}

} // namespace palvo::windows
