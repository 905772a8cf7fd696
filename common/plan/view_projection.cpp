/*
 * Prepares the projection record, fits its view window to a screen area and releases its pens.
 * view_projection_init comes first, because view_projection_set_screen takes the window height
 * from the record and derives the rest from it. Init overwrites the pen handles, so a record that
 * already owns pens has to free them before it is filled again.
 */
#include "common/plan/view_projection.h"

#include <cstring>

#include "common/geometry/scene_vectors.h"

void view_projection_init(ViewProjection* vp) {
  if (vp == nullptr) return;
  std::memset(static_cast<void*>(vp), 0, sizeof *vp);
  mat4_scaled_identity(&vp->model_to_view, 1.0);
  mat4_scaled_identity(&vp->view_to_model, 1.0);
  vp->window_left = -1.6;
  vp->window_bottom = -1.0;
  vp->window_width = 3.2;
  vp->window_height = 2.0;
  vp->scale = 200.0;
  vp->soft_shading = 1;
  vp->light_intensity = 1.0;
  vec3_from_angles(270.0, 45.0, &vp->light_direction);
  vp->no_outline_pen = platform::create_pen(platform::kPenNull, 1, 0);
  vp->outline_pen = platform::create_pen(platform::kPenSolid, 1, 0x000000);
  vp->white_pen = platform::create_pen(platform::kPenSolid, 1, 0xFFFFFF);
  vp->wire_pen = platform::create_pen(platform::kPenSolid, 1, 0xC8C8C8);
}

void view_projection_set_screen(ViewProjection* vp, int width, int height) {
  if (vp == nullptr || width <= 0 || height <= 0) return;
  vp->screen_width = width;
  vp->screen_height = height;
  // For 800 x 600 and a height of 2 the width is 2.667 and the scale 300, which also fits
  // vertically: 600 / 2 = 300.
  vp->window_width = vp->window_height * width / height;
  vp->window_left = -vp->window_width / 2;
  vp->window_bottom = -vp->window_height / 2;
  vp->scale = width / vp->window_width;
}

void view_projection_free_pens(ViewProjection* vp) {
  if (vp == nullptr) return;
  for (platform::GdiHandle* pen : {&vp->no_outline_pen, &vp->outline_pen, &vp->white_pen, &vp->wire_pen}) {
    platform::delete_object(*pen);
    *pen = nullptr;
  }
}
