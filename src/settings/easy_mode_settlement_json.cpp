// Reading the easy-mode points and settlements from JSON, as field tables.
#include "settings/easy_mode_settlement_json.h"

#include "wire/record_reader.h"

namespace palvo::settings {

namespace {

using wire::Presence;

template<typename Point>
constexpr wire::Field<Point> point_fields[] = {
    wire::field<&Point::x, wire::read_i32>("x", Presence::Required),
    wire::field<&Point::y, wire::read_i32>("y", Presence::Required),
};

constexpr wire::Field<EasyModeSettlement> settlement_fields[] = {
    wire::field<&EasyModeSettlement::clipped_edge, wire::read_nullable<wire::read_enum<edge_texts>>>(
        "clippedEdge", Presence::Optional),
    wire::field<&EasyModeSettlement::logical_position, deserialize_easy_mode_logical_point>(
        "logicalPosition", Presence::Required),
    wire::field<&EasyModeSettlement::monitor_key, wire::read_text>("monitorKey", Presence::Required),
    wire::field<&EasyModeSettlement::size_state, wire::read_enum<size_state_texts>>(
        "sizeState", Presence::Required),
};

} // namespace

Expected<EasyModePhysicalPoint> deserialize_easy_mode_physical_point(wire::Json const& value)
{
    return wire::read_record(value,
        wire::RecordShape<EasyModePhysicalPoint> {
            "EasyModePhysicalPoint", point_fields<EasyModePhysicalPoint> });
}

Expected<EasyModeLogicalPoint> deserialize_easy_mode_logical_point(wire::Json const& value)
{
    return wire::read_record(value,
        wire::RecordShape<EasyModeLogicalPoint> {
            "EasyModeLogicalPoint", point_fields<EasyModeLogicalPoint> });
}

Expected<EasyModeSettlement> deserialize_easy_mode_settlement(wire::Json const& value)
{
    return wire::read_record(
        value, wire::RecordShape<EasyModeSettlement> { "EasyModeSettlement", settlement_fields });
}

} // namespace palvo::settings
