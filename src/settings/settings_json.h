#pragma once

#include "base/error.h"
#include "lib/wire/answer.h"
#include "lib/wire/json.h"
#include "lib/wire/request.h"
#include "settings/settings.h"

#include <string>

// The JSON forms of the preferences.
namespace palvo::settings {

wire::ReplyJson settings_to_json(Settings const&);

// The compact JSON object of the settings: the reply and the change event's payload.
Expected<std::string> serialize_settings(Settings const&);

wire::Answer serialize_settings_reply(Settings const&);

Expected<SettingsUpdate> deserialize_settings_update(wire::Json const&);
wire::ArgResult<SettingsUpdate> read_settings_update_arg(wire::Request const&, std::string_view key);

} // namespace palvo::settings
