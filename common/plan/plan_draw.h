#pragma once
// Drawing of the plan and wire views: segments and shaded faces through a
// view projection onto a device context, and the shading of faces.

#include "common/plan/projection.h"
#include "platform/dc/dc.h"

// Draws the visible part of a model segment: with the selected pen for a
// negative colour, else with a 1-pixel pen of that colour. 0 when nothing
// of it is visible, else 1.
int proj_draw_segment(const ViewProjection* vp, platform::Dc* dc, const ScenePoint* a, const ScenePoint* b, int colour);

// Draws one face from screen points: filled with the colour and outlined
// (outline 1: always, -1: when an edge steps back more than 10 pixels, 0:
// never), or as an open polyline with the wire pen in wire mode. 0 when
// n < 1, else 1.
int proj_draw_polygon(const ViewProjection* vp, const ScreenPoint* points, int n, platform::Dc* dc, int colour,
                      int outline);

// Step 1 selects a new solid brush of the colour; any other step puts the
// replaced brush back and deletes the new one. Steps come in pairs.
void proj_fill_brush(platform::Dc* dc, int colour, int step);

// Shading factor of a face with the unit normal: soft ((k + 1) / 2 * 0.7 +
// 0.3) or hard (max(k, 0) + 0.3) for k = normal . light, times the light
// intensity. Written to `out` when given, and returned.
double proj_face_shade(const ViewProjection* vp, const ScenePoint* normal, double* out);

// Each channel times the factor, truncated and held within 0..255.
int rgb_scale(double factor, int colour, int* out);
