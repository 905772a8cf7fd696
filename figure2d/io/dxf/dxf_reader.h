#pragma once
// Reading DXF drawing-exchange files (the ASCII form) into a figure
// context, and the reader steps the entity conversions share.

#include <string_view>

#include "figure2d/export.h"
#include "figure2d/io/dxf/dxf_read_state.h"

struct FigureContext;

// Appends the drawing's elements from slot start (0 also resets the file
// header and fits the model window). 1 when read; 0 when the file cannot
// be opened, is not a DXF file, or its block references need more work or
// make more elements than a sound drawing of its size does (nothing is
// kept from start on then, and the store keeps its capacity).
KOBUFIG_API int dxf_read(FigureContext* ctx, const char* path, int start);
// The same with the budgets given: pairs read by block expansions, and
// store slots filled from start.
KOBUFIG_API int dxf_read_budget(FigureContext* ctx, const char* path, int start, long long block_budget,
                                long long slot_budget);
// A point of the drawing in the figure's model units.
KOBUFIG_API void dxf_to_model(const FigureContext* ctx, double x, double y, double* mx, double* my);

namespace dxf {

int dxf_layer_number(DxfReadState& st, std::string_view name, bool has_name);
void advance_group(DxfReadState& st);
void resolve_attributes(DxfReadState& st);
void to_model(const DxfReadState& st, double x, double y, Point& out);
Point model_point(DxfReadState& st, int code);
void dxf_take_group(DxfReadState& st, const Pair& pair);
void dxf_read_entities(DxfReadState& st, PairReader& reader);

}  // namespace dxf
