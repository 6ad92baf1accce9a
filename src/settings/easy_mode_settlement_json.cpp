// Reading the easy-mode points and settlements from JSON, as field tables that also
// describe them, and the descriptions of the easy-mode enumerations.
#include "settings/easy_mode_settlement_json.h"

#include "wire/record_description.h"
#include "wire/record_reader.h"

namespace palvo::settings {

namespace {

using wire::Presence;

// The geometry's types, named in the easy-mode geometry's module.
constexpr wire::TypeModule geometry_module { "palvo_lib::windows::easy_mode_geometry",
    "src/windows/easy_mode_geometry" };

// One table serves both point types, since the member pointers only need the type to have x and y.
// A change to a key or a reader here therefore alters the physical and the logical point together.
template<typename Point>
constexpr wire::Field<Point> point_fields[] = {
    wire::field<&Point::x, wire::read_i32, wire::describe_i32>("x", Presence::Required),
    wire::field<&Point::y, wire::read_i32, wire::describe_i32>("y", Presence::Required),
};

// Each entry pairs the reader of a member with its describer, so the two must be changed together.
// Only clippedEdge may be left out, and it may also be null; the other three keys must be present.
// The keys match those settlement_to_json writes.
constexpr wire::Field<EasyModeSettlement> settlement_fields[] = {
    wire::field<&EasyModeSettlement::clipped_edge, wire::read_nullable<wire::read_enum<edge_texts>>,
        wire::describe_nullable<describe_edge>>("clippedEdge", Presence::Optional),
    wire::field<&EasyModeSettlement::logical_position, deserialize_easy_mode_logical_point,
        describe_logical_point>("logicalPosition", Presence::Required),
    wire::field<&EasyModeSettlement::monitor_key, wire::read_text, wire::describe_text>(
        "monitorKey", Presence::Required),
    wire::field<&EasyModeSettlement::size_state, wire::read_enum<size_state_texts>, describe_size_state>(
        "sizeState", Presence::Required),
};

} // namespace

// The header's extern declaration gives the three shapes external linkage; a constexpr object at
// namespace scope would otherwise be local to this file.
constexpr wire::RecordShape<EasyModePhysicalPoint> physical_point_shape { "EasyModePhysicalPoint",
    point_fields<EasyModePhysicalPoint> };
constexpr wire::RecordShape<EasyModeLogicalPoint> logical_point_shape { "EasyModeLogicalPoint",
    point_fields<EasyModeLogicalPoint> };
constexpr wire::RecordShape<EasyModeSettlement> settlement_shape { "EasyModeSettlement", settlement_fields };

Expected<EasyModePhysicalPoint> deserialize_easy_mode_physical_point(wire::Json const& value)
{
    return wire::read_record(value, physical_point_shape);
}

Expected<EasyModeLogicalPoint> deserialize_easy_mode_logical_point(wire::Json const& value)
{
    return wire::read_record(value, logical_point_shape);
}

// The nested logicalPosition is read through deserialize_easy_mode_logical_point, which the field
// table names.
Expected<EasyModeSettlement> deserialize_easy_mode_settlement(wire::Json const& value)
{
    return wire::read_record(value, settlement_shape);
}

wire::TypeDescription describe_edge(wire::TypeRegistry& r)
{
    // The second text of each pair is what JSON carries. It repeats edge_texts by hand, so a new
    // or renamed edge has to be changed in both places.
    return wire::named_type(r, geometry_module, "EasyModeEdge", [](wire::TypeRegistry&) {
        return wire::text_enumeration(
            { { "Left", "left" }, { "Top", "top" }, { "Right", "right" }, { "Bottom", "bottom" } });
    });
}

wire::TypeDescription describe_size_state(wire::TypeRegistry& r)
{
    // These pairs repeat size_state_texts in the same way.
    return wire::named_type(r, geometry_module, "EasyModeSizeState", [](wire::TypeRegistry&) {
        return wire::text_enumeration({ { "Expanded", "expanded" }, { "Collapsed", "collapsed" } });
    });
}

wire::TypeDescription describe_physical_point(wire::TypeRegistry& r)
{
    return wire::named_record(r, geometry_module, physical_point_shape);
}

wire::TypeDescription describe_logical_point(wire::TypeRegistry& r)
{
    return wire::named_record(r, geometry_module, logical_point_shape);
}

// Uses the same shape as the reader, so a field added to the table is read and described at once.
wire::TypeDescription describe_settlement(wire::TypeRegistry& r)
{
    return wire::named_record(r, geometry_module, settlement_shape);
}

} // namespace palvo::settings
