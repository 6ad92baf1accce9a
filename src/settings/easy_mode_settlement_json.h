#pragma once

#include "base/error.h"
#include "settings/easy_mode_settlement.h"
#include "settings/enum_texts.h"
#include "wire/json.h"
#include "wire/record_reader.h"
#include "wire/reply_json.h"
#include "wire/type_description.h"

// The JSON forms of the easy-mode points and settlements and their descriptions. The
// writers are inline so the change events, which sit below this layer, can write the
// settings payload.
namespace palvo::settings {

// The field tables that read the points and settlements and describe them.
extern wire::RecordShape<EasyModePhysicalPoint> const physical_point_shape;
extern wire::RecordShape<EasyModeLogicalPoint> const logical_point_shape;
extern wire::RecordShape<EasyModeSettlement> const settlement_shape;

Expected<EasyModePhysicalPoint> deserialize_easy_mode_physical_point(wire::Json const&);
Expected<EasyModeLogicalPoint> deserialize_easy_mode_logical_point(wire::Json const&);
Expected<EasyModeSettlement> deserialize_easy_mode_settlement(wire::Json const&);

wire::TypeDescription describe_edge(wire::TypeRegistry&);
wire::TypeDescription describe_size_state(wire::TypeRegistry&);
wire::TypeDescription describe_physical_point(wire::TypeRegistry&);
wire::TypeDescription describe_logical_point(wire::TypeRegistry&);
wire::TypeDescription describe_settlement(wire::TypeRegistry&);

template<typename Point> wire::ReplyJson point_to_json(Point const& point)
{
    wire::ReplyJson out = wire::ReplyJson::object();
    out["x"] = point.x;
    out["y"] = point.y;
    return out;
}

inline wire::ReplyJson edge_to_json(std::optional<EasyModeEdge> edge)
{
    return edge ? wire::ReplyJson(std::string(edge_texts.text(*edge))) : wire::ReplyJson(nullptr);
}

inline wire::ReplyJson settlement_to_json(EasyModeSettlement const& settlement)
{
    wire::ReplyJson out = wire::ReplyJson::object();
    out["clippedEdge"] = edge_to_json(settlement.clipped_edge);
    out["logicalPosition"] = point_to_json(settlement.logical_position);
    out["monitorKey"] = settlement.monitor_key;
    out["sizeState"] = std::string(size_state_texts.text(settlement.size_state));
    return out;
}

} // namespace palvo::settings
