#pragma once
// DXF entities that become line work: lines, faces, circles, arcs and
// polylines.

#include <string_view>
#include "figure2d/io/dxf/dxf_read_state.h"

namespace dxf {

void dxf_add_segment(DxfReadState& st, Point a, Point b);
void lw_vertex_step(DxfReadState& st);
void finish_shape(DxfReadState& st, std::string_view finished);
void begin_polyline_end(DxfReadState& st, std::string_view starting);

}  // namespace dxf
