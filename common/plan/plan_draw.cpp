/*
 * Draws segments and faces onto a device context and works out the colours of shaded faces. A
 * segment arrives in model coordinates and is transformed, clipped and projected here, while a
 * polygon arrives as finished screen points. The factor from proj_face_shade is of the kind
 * rgb_scale applies to a colour. The fill brush between its two steps lives in one static record
 * shared by all contexts, so pairs of steps cannot be nested.
 */
#include "common/plan/plan_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What step 1 leaves behind for the closing step. A null created handle means that no pair is
// open.
struct FillBrushSlots {
  platform::Dc* dc = nullptr;
  platform::GdiHandle created = nullptr;
  platform::GdiHandle replaced = nullptr;
};

FillBrushSlots& fill_slots() {
  static FillBrushSlots slots;
  return slots;
}

// True when some point lies more than 10 pixels below or right of the next.
bool steps_back(const ScreenPoint* points, int n) {
  // Only a decrease counts: y from 50 to 39 steps back, 50 to 40 or 39 to 50 does not. The edge
  // from the last point to the first is not tested, and the wider type keeps the difference from
  // overflowing.
  for (int i = 0; i + 1 < n; ++i)
    if (static_cast<long long>(points[i].y) - points[i + 1].y > 10 ||
        static_cast<long long>(points[i].x) - points[i + 1].x > 10)
      return true;
  return false;
}

std::vector<platform::DcPoint> dc_points(const ScreenPoint* points, int n) {
  std::vector<platform::DcPoint> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = {points[i].x, points[i].y};
  return out;
}

}  // namespace

int proj_draw_segment(const ViewProjection* vp, platform::Dc* dc, const ScenePoint* a, const ScenePoint* b, int colour) {
  if (vp == nullptr || dc == nullptr || a == nullptr || b == nullptr) return 0;
  ScenePoint view[2];
  proj_model_to_view(vp, a, &view[0]);
  proj_model_to_view(vp, b, &view[1]);
  ScenePoint clipped[2];
  // Clipping comes before the projection, which divides by depth and would give meaningless pixels
  // for points behind the eye.
  if (!proj_clip_segment(vp, view, clipped)) return 0;
  ScreenPoint screen[2];
  proj_to_screen(vp, 2, clipped, screen);
  platform::GdiHandle pen = nullptr;
  platform::GdiHandle previous = nullptr;
  if (colour >= 0) {
    pen = platform::create_pen(platform::kPenSolid, 1, static_cast<platform::ColorRef>(colour));
    previous = dc->select_object(pen);
  }
  dc->move_to(screen[0].x, screen[0].y);
  dc->line_to(screen[1].x, screen[1].y);
  if (pen != nullptr) {
    // The former pen goes back first, so the context no longer uses the new one when it is
    // deleted.
    dc->select_object(previous);
    platform::delete_object(pen);
  }
  return 1;
}

int proj_draw_polygon(const ViewProjection* vp, const ScreenPoint* points, int n, platform::Dc* dc, int colour,
                      int outline) {
  if (n < 1) return 0;
  if (vp == nullptr || points == nullptr || dc == nullptr) return 1;
  const std::vector<platform::DcPoint> corners = dc_points(points, n);
  if (vp->wire_mode == kWireMode) {
    platform::GdiHandle previous = dc->select_object(vp->wire_pen);
    // The polyline is not closed here, so the last edge shows only when the ring repeats its first
    // point, as the output of the ring clipping does.
    dc->polyline(corners.data(), n);
    if (previous != nullptr) dc->select_object(previous);
    return 1;
  }
  const bool outlined = outline == 1 || (outline == -1 && steps_back(points, n));
  // The polygon call strokes its edge with the selected pen, so a face without outline needs the
  // null pen selected.
  platform::GdiHandle previous = dc->select_object(outlined ? vp->outline_pen : vp->no_outline_pen);
  proj_fill_brush(dc, colour, 1);
  dc->polygon(corners.data(), n);
  proj_fill_brush(dc, colour, -1);
  if (previous != nullptr) dc->select_object(previous);
  return 1;
}

void proj_fill_brush(platform::Dc* dc, int colour, int step) {
  FillBrushSlots& slots = fill_slots();
  if (dc == nullptr) return;
  if (step == 1) {
    slots.dc = dc;
    slots.created = platform::create_solid_brush(static_cast<platform::ColorRef>(colour));
    slots.replaced = dc->select_object(slots.created);
    return;
  }
  if (slots.created == nullptr) return;
  // The brush returns to the context remembered from step 1, whatever context the closing call
  // passes.
  if (slots.replaced != nullptr) slots.dc->select_object(slots.replaced);
  platform::delete_object(slots.created);
  slots = FillBrushSlots{};
}

double proj_face_shade(const ViewProjection* vp, const ScenePoint* normal, double* out) {
  if (vp == nullptr || normal == nullptr) return 0;
  const double k = vec3_dot(*normal, vp->light_direction);
  // For k = -1, 0 and 1 the soft form gives 0.3, 0.65 and 1.0, the hard form 0.3, 0.3 and 1.3.
  // Faces turned away thus still differ in the soft form, and a factor above 1 is left for
  // rgb_scale to limit.
  const double shade = (vp->soft_shading ? (k + 1) / 2 * 0.7 + 0.3 : std::max(k, 0.0) + 0.3) * vp->light_intensity;
  if (out != nullptr) *out = shade;
  return shade;
}

int rgb_scale(double factor, int colour, int* out) {
  int result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double scaled = ((colour >> shift) & 0xFF) * factor;
    // A channel of 200 times 1.3 is 260 and is held at 255; 255 times 0.5 is 127.5 and becomes
    // 127. NaN is caught first because clamp lets it through and its conversion to int is
    // undefined.
    const int channel = std::isnan(scaled) ? 0 : static_cast<int>(std::clamp(scaled, 0.0, 255.0));
    result |= channel << shift;
  }
  if (out != nullptr) *out = result;
  return result;
}
