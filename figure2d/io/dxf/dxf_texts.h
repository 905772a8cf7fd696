#pragma once
// DXF TEXT and MTEXT entities as figure texts.

#include "figure2d/io/dxf/dxf_read_state.h"

namespace dxf {

void finish_text(DxfReadState& st);
void finish_mtext(DxfReadState& st);

}  // namespace dxf
