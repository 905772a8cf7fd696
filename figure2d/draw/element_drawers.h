#pragma once
// Drawing single elements of the store onto a device context: lines,
// circles and arcs, frames and texts, through the view transform, the
// model window and the display mapping.

#include "figure2d/core/figure_context.h"
#include "figure2d/export.h"
#include "platform/dc/dc.h"
#include "figure2d/draw/text_element.h"

// Draws the element headed at slot with the raster operation. 1 after
// drawing (also when its colour is not drawn); 0 for a null context or
// device context, or a slot outside the store.
KOBUFIG_C int xtob_gdisp_one(FigureContext* ctx, platform::Dc* dc, int slot, int rop);

// Chooses polyline arcs when the window's far corner maps beyond what the
// device's arc calls handle, and the radius from which arcs become chords.
KOBUFIG_API void set_arc_drawing_state(FigureContext* ctx);
KOBUFIG_API void draw_line_element(FigureContext* ctx, platform::Dc* dc, int slot);
KOBUFIG_API void draw_arc_element(FigureContext* ctx, platform::Dc* dc, int slot);
KOBUFIG_API void draw_frame_element(FigureContext* ctx, platform::Dc* dc, int slot);

// last_end_point before any line was drawn.
constexpr double kNoEndPoint = -100000020.1;

// Attribute fields of an element head.
inline int element_layer(const FigureContext* ctx, int slot) { return ctx->c1[slot] & 0xFF; }
inline int element_style(const FigureContext* ctx, int slot) { return ctx->c3[slot] & 0xFF; }
inline int element_color(const FigureContext* ctx, int slot) { return (ctx->c3[slot] >> 8) & 0xFF; }
