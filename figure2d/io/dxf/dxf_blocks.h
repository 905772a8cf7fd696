#pragma once
// DXF blocks: the table of block definitions and INSERT expansion within
// the read's budgets.

#include "figure2d/io/dxf/dxf_read_state.h"

namespace dxf {

enum class Transform { kPoint, kLength, kAngle };
void dxf_block_transform(DxfReadState& st, int code, Transform kind);
void finish_insert(DxfReadState& st, bool dimension);
int dxf_expand_block(DxfReadState& st);

}  // namespace dxf
