#pragma once
// Model, view and screen points of a view projection, and clipping against
// the four sides of the viewing pyramid. View points are (x, y, depth):
// the camera looks along its X axis, Z is up and -Y is to the right.

#include <vector>

#include "common/geometry/small_geometry.h"
#include "common/plan/view_projection.h"

void proj_model_to_view(const ViewProjection* vp, const ScenePoint* model, ScenePoint* view);
// 0 (nothing done) for an absent record or array or n <= 0, else 1.
int proj_model_to_view_points(const ViewProjection* vp, const ScenePoint* model, ScenePoint* view, int n);
void proj_view_to_model(const ViewProjection* vp, const ScenePoint* view, ScenePoint* model);
// Integer screen points (y downwards); depths near 0 count as 1e-11 and
// points beyond the coordinate space are held at its edge. Returns 0.
int proj_to_screen(const ViewProjection* vp, int n, const ScenePoint* view, ScreenPoint* screen);
// The point on the plane at depth = scale that projects to the screen point.
void proj_screen_to_view(const ViewProjection* vp, const ScreenPoint* screen, ScenePoint* view);

// Sides: 1 left, 2 right, 3 bottom, 4 top.
// Clips a segment against one side: result -1 outside, 0 untouched, 1
// shortened; the flag tells whether the second end moved. Returns 1.
int proj_clip_segment_plane(const ViewProjection* vp, const ScenePoint* segment, ScenePoint* out, int side, int* result,
                            int* second_end_moved);
// 0 when the segment lies outside a side, else 1 with the clipped segment.
int proj_clip_segment(const ViewProjection* vp, const ScenePoint* segment, ScenePoint* out);
// Clips a ring against one side into `out` (which grows as needed); the
// output ends with a copy of its first point. Returns the output count.
int proj_clip_polygon_plane(const ViewProjection* vp, int n, const ScenePoint* ring, std::vector<ScenePoint>* out,
                            int side);
// Clips the ring in place against the four sides. The ring array holds
// `capacity` points; a result that would not fit refuses the face. 0 (count
// 0) when fewer than 2 points remain or the face is refused, else 1.
int proj_clip_polygon(const ViewProjection* vp, int* count, ScenePoint* ring, int capacity);
// Clips a view ring and projects it into a new array of count + 10 points
// (freed by the caller); 0 and no array when fewer than 3 points remain.
int proj_clip_to_screen(const ViewProjection* vp, const ScenePoint* ring, int n, ScreenPoint** screen, int* count);
