// The box: a bottom rectangle and a top rectangle of its own size and
// shift (a frustum, or a pyramid with a tiny top), placed by a reference
// point given as three digits.

#include <cmath>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "scene/generators/face_numbers.h"
#include "scene/generators/face_steps.h"
#include "scene/generators/generator_numbers.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

using generator_numbers::finite_or_zero;
using generator_numbers::truncate_to_int;

namespace {

// Turns the item's record into up to six faces. Sizes, with defaults written back when none is
// positive, give eight corners and a normal for each, and the corners are moved so that the
// reference point becomes the origin. The faces then follow in kFaces order: collapsed ones and
// those the paste lookup marks as cleared are skipped, the others go through AddFace and on to
// AddFaceFigures.
constexpr double kDefaultSize = 100;
constexpr int kDefaultColour = 0x404040;
constexpr double kDefaultTransparency = 0.7;

// The corners index the array in MakeBox: 0 to 3 run round the bottom, and k + 4 is the top corner
// that belongs to k.
struct BoxFace {
  int corners[4];
  int number;
};

// Outward by the right-hand rule, first edge horizontal so that pasted
// images stand upright on the sides.
constexpr BoxFace kFaces[6] = {
    {{3, 2, 1, 0}, face_numbers::kBottom}, {{4, 5, 6, 7}, face_numbers::kTop},   {{0, 1, 5, 4}, face_numbers::kOuter},
    {{1, 2, 6, 5}, face_numbers::kEnd},    {{2, 3, 7, 6}, face_numbers::kInner}, {{3, 0, 4, 7}, face_numbers::kStart},
};

// A face of no extent is left out: faces 1, 2, 3, 5 without width, 1, 2,
// 4, 6 without depth, 3-6 without height.
bool face_has_extent(int order, double w, double d, double h) {
  // The order is a row of kFaces, not a face number, so moving rows there means changing these
  // tests too.
  if (w == 0 && (order == 0 || order == 1 || order == 2 || order == 4)) return false;
  if (d == 0 && (order == 0 || order == 1 || order == 3 || order == 5)) return false;
  if (h == 0 && order >= 2) return false;
  return true;
}

}  // namespace

int XLeaves::MakeBox() {
  COBJECTA& r = record();
  double w = finite_or_zero(r.sizes[0]), d = finite_or_zero(r.sizes[1]), h = finite_or_zero(r.sizes[2]);
  // One positive size is enough to keep what was given: 100, 50, 0 stays a flat plate with a
  // bottom and a top but no sides.
  if (w <= 0 && d <= 0 && h <= 0) {
    w = d = h = r.sizes[0] = r.sizes[1] = r.sizes[2] = kDefaultSize;
    material_color_set_rgb(&r.colour, kDefaultColour);
    r.colour.trans = kDefaultTransparency;
  }
  // A top size of zero means the same as the bottom, not a point.
  const double top_w = r.wtop > 0 && std::isfinite(r.wtop) ? r.wtop : w;
  const double top_d = r.dtop > 0 && std::isfinite(r.dtop) ? r.dtop : d;
  const double shift_x = finite_or_zero(r.domebtm);
  const double shift_y = finite_or_zero(r.dometop);

  bottom_area = w * d;
  // For 100 by 100 below, 50 by 50 above and height 60 this is 10 * (5000 + 5000 + 20000 + 5000) =
  // 350000. The top's shift does not change it.
  volume = h / 6 * (w * top_d + d * top_w + 2 * w * d + 2 * top_w * top_d);
  length = 0;
  height = h;

  // Hundreds, tens and units place the reference along x, y and z in half sizes: 112 is mid width,
  // mid depth, full height.
  const int digits = truncate_to_int(r.div + 0.5);
  const ScenePoint reference{digits / 100 * w / 2, digits % 100 / 10 * d / 2, digits % 10 * h / 2};
  const double top_x0 = w / 2 - top_w / 2 + shift_x, top_x1 = w / 2 + top_w / 2 + shift_x;
  const double top_y0 = d / 2 - top_d / 2 + shift_y, top_y1 = d / 2 + top_d / 2 + shift_y;
  ScenePoint corners[8] = {{0, 0, 0},           {w, 0, 0},           {w, d, 0},           {0, d, 0},
                           {top_x0, top_y0, h}, {top_x1, top_y0, h}, {top_x1, top_y1, h}, {top_x0, top_y1, h}};
  ScenePoint corner_normals[8];
  for (int k = 0; k < 8; ++k) {
    corners[k] = {corners[k].x - reference.x, corners[k].y - reference.y, corners[k].z - reference.z};
    // The signs point from the middle of the box to the corner, whatever its proportions: corner 6
    // gets (1, 1, 1), corner 0 gets (-1, -1, -1).
    const double sx = (k == 1 || k == 2 || k == 5 || k == 6) ? 1 : -1;
    const double sy = (k == 2 || k == 3 || k == 6 || k == 7) ? 1 : -1;
    const double sz = k >= 4 ? 1 : -1;
    vec3_unit_components(sx, sy, sz, &corner_normals[k].x, &corner_normals[k].y, &corner_normals[k].z);
  }

  for (int order = 0; order < 6; ++order) {
    if (!face_has_extent(order, w, d, h)) continue;
    const BoxFace& face = kFaces[order];
    int clear = 0;
    PasteItem* paste = FindPasteItem(face.number, &clear);
    if (clear != 0) continue;
    MaterialColor colour = face_steps::colour_of(*this, face.number);
    ScenePoint points[4];
    ScenePoint normals[4];
    for (int k = 0; k < 4; ++k) {
      points[k] = corners[face.corners[k]];
      normals[k] = corner_normals[face.corners[k]];
    }
    AddFaceFigures(AddFace(points, 4, &colour, face_steps::normals_if_smooth(*this, normals), paste, face.number));
  }
  AddStrokeTexts();
  return 1;
}
