// The easy-mode command values on the wire and the description of the controller
// snapshot; the point and settlement readers themselves live with the settings
// records, which store them.
#include "windows/easy_mode_json.h"

#include "settings/easy_mode_settlement_json.h"
#include "settings/enum_texts.h"
#include "settings/settings_json.h"
#include "wire/argument_reader.h"
#include "wire/record_description.h"
#include "wire/reply_json.h"
#include "wire/reply_writer.h"

namespace palvo::windows {

namespace {

using wire::describe_nullable;

// Goes to named_record together with the record's name in describe_controller_snapshot, so the
// description is filed under this module.
constexpr wire::TypeModule controller_module { "palvo_lib::windows::easy_mode_controller",
    "src/windows/easy_mode_controller" };

// Written only: described beside its writer, controller_snapshot_to_json.
constexpr wire::FieldRow snapshot_rows[] = {
    { "activeMonitorKey", describe_nullable<wire::describe_text> },
    { "clippedEdge", describe_nullable<settings::describe_edge> },
    { "configuredVisibilityMode", settings::describe_visibility_mode },
    { "effectiveVisibilityMode", settings::describe_visibility_mode },
    { "isDesktopAttachmentFallback", wire::describe_bool },
    { "lastError", describe_nullable<wire::describe_text> },
    { "sizeState", settings::describe_size_state },
};

} // namespace

// Nothing at compile time ties these keys to snapshot_rows or to the struct's fields, so a field
// added or renamed must be changed in all three places and keep the same order.
wire::ReplyJson controller_snapshot_to_json(EasyModeControllerSnapshot const& snapshot)
{
    auto visibility
        = [](EasyModeVisibilityMode mode) { return std::string(settings::visibility_mode_texts.text(mode)); };
    wire::ReplyJson out = wire::ReplyJson::object();
    // Each key is assigned on every call. An optional field goes through nullable_json instead of
    // being left out, which is what the describe_nullable rows promise.
    out["activeMonitorKey"] = wire::nullable_json(snapshot.active_monitor_key);
    out["clippedEdge"] = settings::edge_to_json(snapshot.clipped_edge);
    out["configuredVisibilityMode"] = visibility(snapshot.configured_visibility_mode);
    out["effectiveVisibilityMode"] = visibility(snapshot.effective_visibility_mode);
    out["isDesktopAttachmentFallback"] = snapshot.is_desktop_attachment_fallback;
    out["lastError"] = wire::nullable_json(snapshot.last_error);
    out["sizeState"] = std::string(settings::size_state_texts.text(snapshot.size_state));
    return out;
}

// Building the tree returns a plain value; the dump is the step that can fail, and its error is
// handed on unchanged.
Expected<std::string> serialize_controller_snapshot(EasyModeControllerSnapshot const& snapshot)
{
    return wire::dump_compact(controller_snapshot_to_json(snapshot));
}

// Takes the Expected as it is, so a failed dump becomes an error answer here and callers need no
// branch of their own.
wire::Answer serialize_controller_snapshot_reply(EasyModeControllerSnapshot const& snapshot)
{
    return wire::reply_or_json_error(serialize_controller_snapshot(snapshot));
}

// Same dump and error path as the snapshot reply, with the settings writer supplying the point's
// shape.
wire::Answer serialize_point_reply(EasyModePhysicalPoint point)
{
    return wire::reply_or_json_error(wire::dump_compact(settings::point_to_json(point)));
}

// The reader is a template argument, so a command accepts a point in just the shape the settings
// reader does.
wire::ArgResult<EasyModePhysicalPoint> read_physical_point_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<settings::deserialize_easy_mode_physical_point>(request, key);
}

// Reads through the same text table that controller_snapshot_to_json writes from, so both
// directions spell a size state alike.
wire::ArgResult<EasyModeSizeState> read_size_state_arg(wire::Request const& request, std::string_view key)
{
    return wire::read_argument<wire::read_enum<settings::size_state_texts>>(request, key);
}

wire::ArgResult<EasyModeVisibilityMode> read_visibility_mode_arg(
    wire::Request const& request, std::string_view key)
{
    return wire::read_argument<wire::read_enum<settings::visibility_mode_texts>>(request, key);
}

wire::TypeDescription describe_controller_snapshot(wire::TypeRegistry& r)
{
    return wire::named_record(r, controller_module, "EasyModeControllerSnapshot", snapshot_rows);
}

} // namespace palvo::windows
