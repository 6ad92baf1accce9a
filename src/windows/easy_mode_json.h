#pragma once

#include "base/error.h"
#include "settings/easy_mode_settlement.h"
#include "windows/easy_mode_snapshot.h"
#include "wire/answer.h"
#include "wire/json.h"
#include "wire/request.h"
#include "wire/type_description.h"

#include <string>
#include <string_view>

// The easy-mode values of the commands: point, size state and visibility mode
// arguments, the point reply and the controller snapshot with its description.
namespace palvo::windows {

using settings::EasyModePhysicalPoint;

wire::ReplyJson controller_snapshot_to_json(EasyModeControllerSnapshot const&);
Expected<std::string> serialize_controller_snapshot(EasyModeControllerSnapshot const&);
wire::Answer serialize_controller_snapshot_reply(EasyModeControllerSnapshot const&);
// {"x":..,"y":..}
wire::Answer serialize_point_reply(EasyModePhysicalPoint);

wire::ArgResult<EasyModePhysicalPoint> read_physical_point_arg(wire::Request const&, std::string_view key);
wire::ArgResult<EasyModeSizeState> read_size_state_arg(wire::Request const&, std::string_view key);
wire::ArgResult<EasyModeVisibilityMode> read_visibility_mode_arg(wire::Request const&, std::string_view key);

wire::TypeDescription describe_controller_snapshot(wire::TypeRegistry&);

} // namespace palvo::windows
