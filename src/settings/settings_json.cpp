// Reading a SettingsUpdate: any subset of the seven keys, null as absent, other keys refused.
#include "settings/settings_json.h"

#include "wire/argument_reader.h"
#include "wire/record_reader.h"
#include "wire/reply_writer.h"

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
