#pragma once
// The view projection record of one 3D view, drawn with plain device
// contexts: the camera matrices, the view window on the plane at depth 1,
// the screen area, the light and the four pens of plan and wire drawing.

#include <cstdint>

#include "common/geometry/scene_matrix.h"
#include "platform/dc/gdi_objects.h"

struct ViewProjection {
  SceneMatrix model_to_view;  // [p 1] * M gives (X, Y, Z)
  SceneMatrix view_to_model;
  double window_left;    // on the plane at depth 1 (x / depth)
  double window_bottom;  // (y / depth)
  double window_width;
  double window_height;
  double scale;  // pixels per unit of the view window
  std::int32_t origin_x;
  std::int32_t origin_y;
  std::int32_t screen_width;
  std::int32_t screen_height;
  std::int32_t soft_shading;
  double light_intensity;
  ScenePoint light_direction;  // unit vector towards the light
  platform::GdiHandle no_outline_pen;
  platform::GdiHandle outline_pen;
  platform::GdiHandle white_pen;
  platform::GdiHandle wire_pen;
  std::int32_t wire_mode;  // 2: faces drawn as outlines only
  // The camera of a 3D view (zero for plain plan drawing).
  ScenePoint eye;
  ScenePoint look_at;
  double roll;  // radians about the view axis
  double lens;  // focal length in millimetres, 1..600
  double light_azimuth;  // degrees
  double light_elevation;
  std::int32_t window_pixel_height;  // height of the window holding the viewport
};

constexpr std::int32_t kWireMode = 2;

// Fills a zeroed record with the defaults (identity matrices, window
// -1.6, -1.0, 3.2 x 2.0, scale 200, soft shading, light from azimuth 270
// and elevation 45) and creates its four pens.
void view_projection_init(ViewProjection* vp);
// Fits the window to a screen area of the given pixels: the width follows
// the screen's aspect, the window is centred, the scale maps it across.
void view_projection_set_screen(ViewProjection* vp, int width, int height);
// Deletes the four pens and clears their handles.
void view_projection_free_pens(ViewProjection* vp);
