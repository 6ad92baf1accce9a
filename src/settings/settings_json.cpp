// The settings written as JSON, and a SettingsUpdate read: any subset of the seven keys,
// null as absent, other keys refused.
#include "settings/settings_json.h"

#include "lib/wire/argument_reader.h"
#include "lib/wire/record_reader.h"
#include "lib/wire/reply_writer.h"
#include "settings/easy_mode_settlement_json.h"
#include "settings/enum_texts.h"

namespace palvo::settings {

namespace {

using wire::Presence;

constexpr wire::Field<SettingsUpdate> update_fields[] = {
    wire::field<&SettingsUpdate::locale, wire::read_nullable<wire::read_enum<locale_texts>>>(
        "locale", Presence::Defaulted),
    wire::field<&SettingsUpdate::theme, wire::read_nullable<wire::read_enum<theme_texts>>>(
        "theme", Presence::Defaulted),
    wire::field<&SettingsUpdate::project_order, wire::read_nullable<wire::read_list<wire::read_i64>>>(
        "projectOrder", Presence::Defaulted),
    wire::field<&SettingsUpdate::easy_mode_opacity, wire::read_nullable<wire::read_u8>>(
        "easyModeOpacity", Presence::Defaulted),
    wire::field<&SettingsUpdate::easy_mode_monitor_recency,
        wire::read_nullable<wire::read_list<wire::read_text>>>("easyModeMonitorRecency", Presence::Defaulted),
    wire::field<&SettingsUpdate::easy_mode_monitor_settlements,
        wire::read_nullable<wire::read_text_map<deserialize_easy_mode_settlement>>>(
        "easyModeMonitorSettlements", Presence::Defaulted),
    wire::field<&SettingsUpdate::easy_mode_visibility_mode,
        wire::read_nullable<wire::read_enum<visibility_mode_texts>>>(
        "easyModeVisibilityMode", Presence::Defaulted),
};

constexpr std::string_view update_keys[] = { "locale", "theme", "projectOrder", "easyModeOpacity",
    "easyModeMonitorRecency", "easyModeMonitorSettlements", "easyModeVisibilityMode" };

} // namespace

wire::ReplyJson settings_to_json(Settings const& settings)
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

Expected<std::string> serialize_settings(Settings const& settings)
{
    return wire::dump_compact(settings_to_json(settings));
}

wire::Answer serialize_settings_reply(Settings const& settings)
{
    return wire::reply_or_json_error(serialize_settings(settings));
}

Expected<SettingsUpdate> deserialize_settings_update(wire::Json const& value)
{
    return wire::read_record(value,
        wire::RecordShape<SettingsUpdate> {
            "SettingsUpdate", update_fields, wire::UnknownKeys::Reject, update_keys });
}

wire::ArgResult<SettingsUpdate> read_settings_update_arg(wire::Request const& request, std::string_view key)
{
    return wire::read_argument<deserialize_settings_update>(request, key);
}

} // namespace palvo::settings
