#pragma once

#include "base/error.h"
#include "settings/settings.h"
#include "wire/answer.h"
#include "wire/json.h"
#include "wire/record_reader.h"
#include "wire/request.h"
#include "wire/type_description.h"

#include <string>

// The JSON forms of the preferences.
namespace palvo::settings {

wire::ReplyJson settings_to_json(Settings const&);

// The compact JSON object of the settings: the reply and the change event's payload.
Expected<std::string> serialize_settings(Settings const&);

wire::Answer serialize_settings_reply(Settings const&);

// The field table that reads a SettingsUpdate and describes it.
extern wire::RecordShape<SettingsUpdate> const settings_update_shape;

Expected<SettingsUpdate> deserialize_settings_update(wire::Json const&);
wire::ArgResult<SettingsUpdate> read_settings_update_arg(wire::Request const&, std::string_view key);

wire::TypeDescription describe_visibility_mode(wire::TypeRegistry&);
wire::TypeDescription describe_settings(wire::TypeRegistry&);
wire::TypeDescription describe_settings_update(wire::TypeRegistry&);

} // namespace palvo::settings
