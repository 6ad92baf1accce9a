// Reads "settings.yaml" from its node tree. Keys are read in the order they occur
// and the first fault ends the reading: nothing of a malformed file is used.
// Rules the tree makes visible: an empty value (a key followed by nothing) reads
// as an empty list, map or record but a written null does not; wherever a text
// is expected any scalar is its text; a quoted number is a text, not a number.
#include "settings/settings_file_reader.h"

#include "base/try.h"
#include "settings/enum_texts.h"
#include "settings/settings_file.h"
#include "settings/yaml_document.h"
#include "settings/yaml_scalar.h"
#include "wire/messages.h"

#include <array>
#include <limits>
#include <optional>

namespace palvo::settings {

namespace {

template<typename T> using Read = Expected<T>;
using Entries = std::vector<std::pair<YamlNode const*, YamlNode const*>>;
using Items = std::vector<YamlNode const*>;

// The expected texts of a key and of an enumeration's text.
constexpr std::string_view expected_field = "field identifier";
constexpr std::string_view expected_variant = "variant identifier";

constexpr std::array<std::string_view, 7> root_fields { "locale", "theme", "project_order",
    "easy_mode_opacity", "easy_mode_monitor_recency", "easy_mode_monitor_settlements",
    "easy_mode_visibility_mode" };

constexpr std::array<std::string_view, 4> settlement_fields { "clipped_edge", "logical_position",
    "monitor_key", "size_state" };

std::unexpected<Error> fault(YamlNode const& node, std::string message)
{
    return std::unexpected(Error { message + yaml_position_note(node.mark) });
}

// The key followed by nothing: a plain, untagged, empty scalar.
bool is_empty_value(YamlNode const& node)
{
    return node.kind == YamlNodeKind::Scalar && node.plain && node.tag.empty() && node.text.empty();
}

std::string found_text(YamlNode const& node)
{
    switch (node.kind) {
    case YamlNodeKind::Sequence:
        return wire::found_sequence();
    case YamlNodeKind::Mapping:
        return wire::found_map();
    case YamlNodeKind::Scalar:
        break;
    }
    return scalar_found_text(node);
}

std::unexpected<Error> invalid_type(YamlNode const& node, std::string_view expected)
{
    return fault(node, wire::invalid_type(found_text(node), expected));
}

Entries const empty_entries;
Items const empty_items;

// A record's mapping; an empty value is a record with no keys.
Read<Entries const*> struct_entries(YamlNode const& node, std::string_view expected)
{
    if (node.kind == YamlNodeKind::Mapping)
        return &node.entries;
    if (is_empty_value(node))
        return &empty_entries;
    return invalid_type(node, expected);
}

Read<Entries const*> map_entries(YamlNode const& node)
{
    return struct_entries(node, wire::expected_map);
}

Read<Items const*> sequence_items(YamlNode const& node)
{
    if (node.kind == YamlNodeKind::Sequence)
        return &node.items;
    if (is_empty_value(node))
        return &empty_items;
    return invalid_type(node, wire::expected_sequence);
}

// Any scalar is its text where a text, a key or a variant name is expected.
Read<std::string_view> scalar_text(YamlNode const& node, std::string_view expected)
{
    if (node.kind == YamlNodeKind::Scalar)
        return std::string_view(node.text);
    return invalid_type(node, expected);
}

Read<std::string> text_value(YamlNode const& node)
{
    return std::string(TRY(scalar_text(node, wire::expected_string)));
}

Read<std::string_view> field_name(YamlNode const& node)
{
    return scalar_text(node, expected_field);
}

template<typename E, std::size_t N>
Read<E> read_variant(YamlNode const& node, wire::EnumTexts<E, N> const& texts)
{
    auto name = TRY(scalar_text(node, expected_variant));
    auto value = texts.parse(name);
    if (!value)
        return fault(node, std::move(value).error().message);
    return *value;
}

// An integer of type Int. A value outside its range is an invalid value; with
// NegativeIsType, a negative one is an invalid type instead (the opacity's rule).
enum class NegativeIs {
    OutOfRange,
    WrongType,
};

template<typename Int>
Read<Int> read_integer(
    YamlNode const& node, std::string_view expected, NegativeIs negative = NegativeIs::OutOfRange)
{
    if (node.kind != YamlNodeKind::Scalar || scalar_kind(node) != YamlScalarKind::Integer)
        return invalid_type(node, expected);
    auto value = integer_value(node.text);
    bool is_negative = value ? *value < 0 : node.text.starts_with('-');
    if (is_negative && negative == NegativeIs::WrongType)
        return invalid_type(node, expected);
    if (!value || *value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max())
        return fault(node, wire::invalid_value(found_text(node), expected));
    return static_cast<Int>(*value);
}

// Finds a record key among the fields; refuses other keys and a second occurrence.
template<std::size_t N>
Read<std::size_t> known_field(
    YamlNode const& key, std::array<std::string_view, N> const& fields, std::array<bool, N>& seen)
{
    auto name = TRY(field_name(key));
    for (std::size_t i = 0; i < N; ++i) {
        if (fields[i] != name)
            continue;
        if (seen[i])
            return fault(key, wire::duplicate_field(name));
        seen[i] = true;
        return i;
    }
    return fault(key, wire::unknown_field(name, fields));
}

Read<EasyModeLogicalPoint> read_point(YamlNode const& node)
{
    auto const& entries = *TRY(struct_entries(node, wire::expected_struct("EasyModeLogicalPoint")));
    std::optional<std::int32_t> x;
    std::optional<std::int32_t> y;
    for (auto const& [key, value] : entries) {
        auto name = TRY(field_name(*key));
        auto* target = name == "x" ? &x : name == "y" ? &y : nullptr;
        if (!target)
            continue; // other keys are skipped
        if (*target)
            return fault(*key, wire::duplicate_field(name));
        *target = TRY(read_integer<std::int32_t>(*value, wire::expected_i32));
    }
    if (!x)
        return fault(node, wire::missing_field("x"));
    if (!y)
        return fault(node, wire::missing_field("y"));
    return EasyModeLogicalPoint { *x, *y };
}

// "~", "null", "Null", "NULL" and an empty value are no edge; a quoted "null" is a text.
Read<std::optional<EasyModeEdge>> read_edge(YamlNode const& node)
{
    if (node.kind == YamlNodeKind::Scalar && scalar_kind(node) == YamlScalarKind::Null)
        return std::nullopt;
    return TRY(read_variant(node, edge_texts));
}

Read<SettingsFileEasyModeSettlement> read_settlement(YamlNode const& node)
{
    auto const& entries = *TRY(struct_entries(node, wire::expected_struct("SettingsFileEasyModeSettlement")));
    SettingsFileEasyModeSettlement settlement;
    std::array<bool, 4> seen {};
    for (auto const& [key, value] : entries) {
        switch (TRY(known_field(*key, settlement_fields, seen))) {
        case 0:
            settlement.clipped_edge = TRY(read_edge(*value));
            break;
        case 1:
            settlement.logical_position = TRY(read_point(*value));
            break;
        case 2:
            settlement.monitor_key = TRY(text_value(*value));
            break;
        case 3:
            settlement.size_state = TRY(read_variant(*value, size_state_texts));
            break;
        }
    }
    for (std::size_t required : { 1, 2, 3 }) {
        if (!seen[required])
            return fault(node, wire::missing_field(settlement_fields[required]));
    }
    return settlement;
}

Read<std::vector<ProjectId>> read_project_order(YamlNode const& node)
{
    std::vector<ProjectId> order;
    for (auto const* item : *TRY(sequence_items(node)))
        order.push_back(TRY(read_integer<ProjectId>(*item, wire::expected_i64)));
    return order;
}

Read<std::vector<std::string>> read_texts(YamlNode const& node)
{
    std::vector<std::string> texts;
    for (auto const* item : *TRY(sequence_items(node)))
        texts.push_back(TRY(text_value(*item)));
    return texts;
}

// Keys in any order; a repeated monitor key keeps its later settlement.
Read<std::map<std::string, SettingsFileEasyModeSettlement>> read_settlements(YamlNode const& node)
{
    std::map<std::string, SettingsFileEasyModeSettlement> settlements;
    for (auto const& [key, value] : *TRY(map_entries(node))) {
        auto monitor_key = TRY(text_value(*key));
        settlements.insert_or_assign(std::move(monitor_key), TRY(read_settlement(*value)));
    }
    return settlements;
}

Read<SettingsFile> read_root(YamlNode const& root)
{
    auto const& entries = *TRY(struct_entries(root, wire::expected_struct("SettingsFile")));
    SettingsFile file;
    std::array<bool, 7> seen {};
    for (auto const& [key, value] : entries) {
        switch (TRY(known_field(*key, root_fields, seen))) {
        case 0:
            file.locale = TRY(read_variant(*value, locale_texts));
            break;
        case 1:
            file.theme = TRY(read_variant(*value, theme_texts));
            break;
        case 2:
            file.project_order = TRY(read_project_order(*value));
            break;
        case 3:
            file.easy_mode_opacity
                = TRY(read_integer<std::uint8_t>(*value, wire::expected_u8, NegativeIs::WrongType));
            break;
        case 4:
            file.easy_mode_monitor_recency = TRY(read_texts(*value));
            break;
        case 5:
            file.easy_mode_monitor_settlements = TRY(read_settlements(*value));
            break;
        case 6:
            file.easy_mode_visibility_mode = TRY(read_variant(*value, visibility_mode_texts));
            break;
        }
    }
    return file;
}

} // namespace

Expected<Settings> deserialize_settings_file(std::string_view text)
{
    auto document = TRY(parse_yaml_document(text));
    if (!document.root())
        return Settings {};
    return settings_from_file(TRY(read_root(*document.root())));
}

} // namespace palvo::settings
