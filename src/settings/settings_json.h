#pragma once

#include "base/error.h"
#include "settings/easy_mode_settlement_json.h"
#include "settings/enum_texts.h"
#include "settings/settings.h"
#include "wire/answer.h"
#include "wire/json.h"
#include "wire/record_reader.h"
#include "wire/request.h"
#include "wire/type_description.h"

#include <string>

// The JSON forms of the preferences. The writers are inline so the change events,
// which sit below this layer, can write the settings payload.
namespace palvo::settings {

inline wire::ReplyJson settings_to_json(Settings const& settings)
{
    wire::ReplyJson settlements = wire::ReplyJson::object();
    for (auto const& [key, settlement] : settings.easy_mode_monitor_settlements) // byte order of the keys
        settlements[key] = settlement_to_json(settlement);

    wire::ReplyJson out = wire::ReplyJson::object();
    out["locale"] = std::string(locale_texts.text(settings.locale));
    out["theme"] = std::string(theme_texts.text(settings.theme));
    out["projectOrder"] = settings.project_order;
    out["easyModeOpacity"] = static_cast<unsigned>(settings.easy_mode_opacity);
    out["easyModeMonitorRecency"] = settings.easy_mode_monitor_recency;
    out["easyModeMonitorSettlements"] = std::move(settlements);
    out["easyModeVisibilityMode"]
        = std::string(visibility_mode_texts.text(settings.easy_mode_visibility_mode));
    return out;
}

// The compact JSON object of the settings: the reply and the change event's payload.
inline Expected<std::string> serialize_settings(Settings const& settings)
{
    return wire::dump_compact(settings_to_json(settings));
}

wire::Answer serialize_settings_reply(Settings const&);

// The field table that reads a SettingsUpdate and describes it.
extern wire::RecordShape<SettingsUpdate> const settings_update_shape;

Expected<SettingsUpdate> deserialize_settings_update(wire::Json const&);
wire::ArgResult<SettingsUpdate> read_settings_update_arg(wire::Request const&, std::string_view key);

wire::TypeDescription describe_visibility_mode(wire::TypeRegistry&);
wire::TypeDescription describe_settings(wire::TypeRegistry&);
wire::TypeDescription describe_settings_update(wire::TypeRegistry&);

} // namespace palvo::settings
