// The settings written as JSON, a SettingsUpdate read (any subset of the seven keys, null
// as absent, other keys refused), and the descriptions of the preference records.
#include "settings/settings_json.h"

#include "settings/easy_mode_settlement_json.h"
#include "settings/enum_texts.h"
#include "wire/argument_reader.h"
#include "wire/json.h"
#include "wire/record_description.h"
#include "wire/record_reader.h"
#include "wire/reply_writer.h"

namespace palvo::settings {

namespace {

using wire::describe_list;
using wire::describe_nullable;
using wire::describe_text_map;
using wire::FieldFlags;
using wire::Presence;

constexpr wire::TypeModule settings_module { "palvo_lib::settings", "src/settings" };

// Each pair is a name and its JSON text. The texts are spelled out here, while reading and writing
// go through theme_texts, so a new theme has to be added in both places.
wire::TypeDescription describe_theme(wire::TypeRegistry& r)
{
    return wire::named_type(r, settings_module, "Theme", [](wire::TypeRegistry&) {
        return wire::text_enumeration({ { "System", "system" }, { "Light", "light" }, { "Dark", "dark" } });
    });
}

// The texts repeat those of locale_texts and must stay equal to them, or the description would
// differ from what is read and written.
wire::TypeDescription describe_locale(wire::TypeRegistry& r)
{
    return wire::named_type(r, settings_module, "Locale", [](wire::TypeRegistry&) {
        return wire::text_enumeration(
            { { "En", "en" }, { "ZhHans", "zh-Hans" }, { "ZhHant", "zh-Hant" }, { "Fr", "fr" } });
    });
}

// These three are constants so that they can serve both as template arguments in update_fields and
// as plain entries in settings_rows, which keeps the two descriptions alike.
constexpr auto number_list = describe_list<wire::describe_plain_number>;
constexpr auto text_list = describe_list<wire::describe_text>;
constexpr auto settlement_map = describe_text_map<describe_settlement>;

// Each row ties a member to its reader, its description and its JSON name. The reader and the
// description are both wrapped as nullable and have to change together. With {"theme":"dark"} only
// the theme row finds a value, and the other six members keep their defaults.
constexpr wire::Field<SettingsUpdate> update_fields[] = {
    wire::field<&SettingsUpdate::locale, wire::read_nullable<wire::read_enum<locale_texts>>,
        describe_nullable<describe_locale>>("locale", Presence::Defaulted),
    wire::field<&SettingsUpdate::theme, wire::read_nullable<wire::read_enum<theme_texts>>,
        describe_nullable<describe_theme>>("theme", Presence::Defaulted),
    wire::field<&SettingsUpdate::project_order, wire::read_nullable<wire::read_list<wire::read_i64>>,
        describe_nullable<number_list>>("projectOrder", Presence::Defaulted, FieldFlags::TypeOverridden),
    wire::field<&SettingsUpdate::easy_mode_opacity, wire::read_nullable<wire::read_u8>,
        describe_nullable<wire::describe_u8>>("easyModeOpacity", Presence::Defaulted),
    wire::field<&SettingsUpdate::easy_mode_monitor_recency,
        wire::read_nullable<wire::read_list<wire::read_text>>, describe_nullable<text_list>>(
        "easyModeMonitorRecency", Presence::Defaulted),
    wire::field<&SettingsUpdate::easy_mode_monitor_settlements,
        wire::read_nullable<wire::read_text_map<deserialize_easy_mode_settlement>>,
        describe_nullable<settlement_map>>("easyModeMonitorSettlements", Presence::Defaulted),
    wire::field<&SettingsUpdate::easy_mode_visibility_mode,
        wire::read_nullable<wire::read_enum<visibility_mode_texts>>,
        describe_nullable<describe_visibility_mode>>("easyModeVisibilityMode", Presence::Defaulted),
};

// Repeats the names of update_fields in the same order. The lists are kept by hand, so a new
// preference needs an entry in both, besides one in settings_rows and a line in settings_to_json.
constexpr std::string_view update_keys[] = { "locale", "theme", "projectOrder", "easyModeOpacity",
    "easyModeMonitorRecency", "easyModeMonitorSettlements", "easyModeVisibilityMode" };

// Written only: described beside its writer, settings_to_json.
constexpr wire::FieldRow settings_rows[] = {
    { "locale", describe_locale },
    { "theme", describe_theme },
    { "projectOrder", number_list, FieldFlags::TypeOverridden },
    { "easyModeOpacity", wire::describe_u8 },
    { "easyModeMonitorRecency", text_list },
    { "easyModeMonitorSettlements", settlement_map },
    { "easyModeVisibilityMode", describe_visibility_mode },
};

} // namespace

// Writes all seven keys each time, unlike an update, which may hold just some of them. The names
// must match settings_rows, which describes this object.
wire::ReplyJson settings_to_json(Settings const& settings)
{
    // Built as a separate object first and moved into the result below, so the finished map is not
    // copied.
    wire::ReplyJson settlements = wire::ReplyJson::object();
    wire::reserve_members(settlements, settings.easy_mode_monitor_settlements.size());
    for (auto const& [key, settlement] : settings.easy_mode_monitor_settlements) // byte order of the keys
        wire::append_new_member(settlements, key, settlement_to_json(settlement));

    wire::ReplyJson out = wire::ReplyJson::object();
    out["locale"] = std::string(locale_texts.text(settings.locale));
    out["theme"] = std::string(theme_texts.text(settings.theme));
    out["projectOrder"] = settings.project_order;
    // The cast makes the value a plain unsigned number, so an opacity of 85 is written as 85.
    out["easyModeOpacity"] = static_cast<unsigned>(settings.easy_mode_opacity);
    out["easyModeMonitorRecency"] = settings.easy_mode_monitor_recency;
    out["easyModeMonitorSettlements"] = std::move(settlements);
    out["easyModeVisibilityMode"]
        = std::string(visibility_mode_texts.text(settings.easy_mode_visibility_mode));
    return out;
}

// The one place that turns the settings into text, so the reply below carries the same bytes as
// any other use. A failure to dump is passed on to the caller.
Expected<std::string> serialize_settings(Settings const& settings)
{
    return wire::dump_compact(settings_to_json(settings));
}

// Passes the whole result on, text or error, so a failed serialisation still becomes an Answer.
wire::Answer serialize_settings_reply(Settings const& settings)
{
    return wire::reply_or_json_error(serialize_settings(settings));
}

// A constexpr object at namespace scope would normally be local to its source file; the extern
// declaration in the header, seen first, gives it external linkage. It refers to update_fields and
// update_keys, which live as long as the program does.
constexpr wire::RecordShape<SettingsUpdate> settings_update_shape { "SettingsUpdate", update_fields,
    wire::UnknownKeys::Reject, update_keys, wire::ContainerDefault::Yes };

// Follows settings_update_shape, the same table that describe_settings_update uses, so what is
// accepted and what is described come from one source.
Expected<SettingsUpdate> deserialize_settings_update(wire::Json const& value)
{
    return wire::read_record(value, settings_update_shape);
}

wire::ArgResult<SettingsUpdate> read_settings_update_arg(wire::Request const& request, std::string_view key)
{
    // With the deserialiser as template argument, a request's argument obeys the same rules as a
    // value read directly.
    return wire::read_argument<deserialize_settings_update>(request, key);
}

// Outside the unnamed namespace because the header offers it to others; that declaration also lets
// the tables above use it before this definition.
wire::TypeDescription describe_visibility_mode(wire::TypeRegistry& r)
{
    return wire::named_type(r, settings_module, "EasyModeVisibilityMode", [](wire::TypeRegistry&) {
        return wire::text_enumeration(
            { { "DesktopAttached", "desktop-attached" }, { "StuckToTop", "stuck-to-top" } });
    });
}

wire::TypeDescription describe_settings(wire::TypeRegistry& r)
{
    // Uses settings_rows, not the update's shape: its entries are not nullable, as
    // settings_to_json always writes a value.
    return wire::named_record(r, settings_module, "Settings", settings_rows);
}

wire::TypeDescription describe_settings_update(wire::TypeRegistry& r)
{
    // Name and fields both come from the shape, so none are repeated here.
    return wire::named_record(r, settings_module, settings_update_shape);
}

} // namespace palvo::settings
