// The straight cylinder: elliptic cross-sections, frustums, sectors,
// hollow walls, and flat, annulus, domed or missing caps.

#include <cmath>
#include <vector>

#include "scene/generators/cylinder_caps.h"
#include "scene/generators/cylinder_section.h"
#include "scene/generators/cylinder_sizes.h"
#include "scene/generators/face_steps.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

// The quads' own normals in smooth mode, else none.
std::vector<ScenePoint> side_faces(bool smooth, const std::vector<ScenePoint>& first,
                                   const std::vector<ScenePoint>& second, int k) {
  // A ring of k points bounds k - 1 quads. The result is empty outside smooth mode, so callers
  // read it in smooth mode only.
  std::vector<ScenePoint> sides(smooth && k > 1 ? static_cast<std::size_t>(k - 1) : 0);
  if (!sides.empty()) XLeaves::CylinderSideFaces(first.data(), second.data(), k, sides.data());
  return sides;
}

// Lays one quad per division and runs the image along the bottom ring: u is the chord length
// covered so far. It advances before the clear test, so a cleared quad leaves a gap without
// shifting the image on those after it.
void add_outer_side(XLeaves& item, const CylinderSection& s, int closed) {
  const bool smooth = face_steps::smooth(item);
  const std::vector<ScenePoint> sides = side_faces(smooth, s.to, s.bo, s.k);
  double u = 0;
  for (int j = 0; j + 1 < s.k; ++j) {
    const int face = 5000 + j;
    MaterialColor colour;
    // A result of 1 restarts the image, and it has to do so before the paste lookup below uses u.
    if (item.GetFaceColour(item.record(), face, &colour, nullptr) == 1) u = 0;
    const double c = xy_chord(s.bo[j], s.bo[j + 1]);
    int clear = 0;
    PasteItem* paste = item.FindWrappedPasteItem(face, s.pob, s.outer_slant, u, 0, 0.0, 4, &clear);
    u += c;
    if (clear != 0) continue;
    const ScenePoint quad[4] = {s.bo[j], s.bo[j + 1], s.to[j + 1], s.to[j]};
    ScenePoint normals[4];
    if (smooth) XLeaves::CylinderSideNormals(sides.data(), s.bo.data(), s.k, j, closed, 1, normals);
    item.AddFace(quad, 4, &colour, smooth ? normals : nullptr, paste, face);
  }
}

// The hollow is seen from inside, where the ring runs the other way, so u starts at the full
// perimeter and is reduced before each lookup: three chords of 10 give 20, 10, 0.
void add_inner_side(XLeaves& item, const CylinderSection& s, int closed) {
  const bool smooth = face_steps::smooth(item);
  const std::vector<ScenePoint> sides = side_faces(smooth, s.ti, s.bi, s.k);
  double u = s.pib;
  for (int j = 0; j + 1 < s.k; ++j) {
    const int face = 6000 + j;
    MaterialColor colour;
    item.GetFaceColour(item.record(), face, &colour, nullptr);
    u -= xy_chord(s.bi[j + 1], s.bi[j]);
    int clear = 0;
    PasteItem* paste = item.FindWrappedPasteItem(face, s.pib, s.inner_slant, u, 0, 0.0, 4, &clear);
    if (clear != 0) continue;
    const ScenePoint quad[4] = {s.bi[j + 1], s.bi[j], s.ti[j], s.ti[j + 1]};
    ScenePoint n[4];
    if (smooth) XLeaves::CylinderSideNormals(sides.data(), s.bi.data(), s.k, j, closed, -1, n);
    // The quad above starts at j + 1 instead of j, so the normals are swapped in pairs to stay
    // with their points.
    const ScenePoint normals[4] = {n[1], n[0], n[3], n[2]};
    item.AddFace(quad, 4, &colour, smooth ? normals : nullptr, paste, face);
  }
}

void add_wall(XLeaves& item, const ScenePoint (&corners)[4], int face) {
  MaterialColor colour;
  item.GetFaceColour(item.record(), face, &colour, nullptr);
  int clear = 0;
  PasteItem* paste = item.FindPasteItem(face, &clear);
  if (clear == 0) item.AddFace(corners, 4, &colour, nullptr, paste, face);
}

// The cut faces of a sector: from the axis (or the inner wall) out to the
// arc's two edges; a half cylinder without a wall has one across its
// diameter.
void add_end_walls(XLeaves& item, const CylinderSection& s, const CylinderParams& p, double h) {
  const int last = s.k - 1;
  // Solid half cylinders get a single quad across the diameter, numbered 3000. The comparison is
  // exact, so a sweep of 179.9 takes the two walls below.
  if (p.sweep_written == 180 && p.thickness_switch == 0) {
    const double q = p.depth_ratio, a = p.start_radians, b = p.end_radians;
    const ScenePoint wall[4] = {{s.rb * std::cos(a), s.rb * q * std::sin(a), 0},
                                {s.rt * std::cos(a), s.rt * q * std::sin(a), h},
                                {s.rt * std::cos(b), s.rt * q * std::sin(b), h},
                                {s.rb * std::cos(b), s.rb * q * std::sin(b), 0}};
    add_wall(item, wall, 3000);
    return;
  }
  // Without a wall the inner radii are 0, so the inner rings lie on the axis and the same two
  // quads reach from there to the arc.
  if (!cylinder_has_end_walls(p.thickness_switch, s.tb, s.tt)) return;
  add_wall(item, {s.bi[0], s.bo[0], s.to[0], s.ti[0]}, 3000);
  // The arc's final point is at k - 1, since index k holds the centre. The order is mirrored
  // against the first wall so that both face out of the solid.
  add_wall(item, {s.bo[last], s.bi[last], s.ti[last], s.to[last]}, 4000);
}

}  // namespace

int XLeaves::MakeCylinder() {
  // The bent form gets the first try, and a 1 means that it has built the item.
  if (MakeBentCylinder() == 1) return 1;
  const COBJECTA& r = record();
  // Written as a negation so that NaN is refused as well.
  if (!(r.sizes[0] > 0)) return 0;
  const CylinderParams p = ComputeCylinderVolume(r, 0);
  // Unusable sizes return before the item's area, volume, length and height are overwritten.
  if (!cylinder_params_usable(p)) return 0;
  bottom_area = p.bottom_area;
  volume = p.volume;
  length = 0;
  height = p.height;
  // The count is for a full turn: with 24, a sector of 90 degrees gets 6 quads and rings of 7 arc
  // points.
  const int n = cylinder_divisions(generator_numbers::truncate_to_int(p.divisions));
  const CylinderSection s = make_cylinder_section(
      cylinder_section_input(p, n, p.width / 2, p.top_width / 2, p.bottom_thickness, p.top_thickness, p.height, 0,
                            p.height));
  const int closed = 1 - p.arc.partial;
  // With a wall switched on, a negative top thickness leaves out the outer side, and the inner one
  // is still built.
  if (!(p.thickness_switch != 0 && s.tt < 0)) add_outer_side(*this, s, closed);
  if (p.thickness_switch != 0) add_inner_side(*this, s, closed);
  const CylinderCapLayout caps{&p, n, p.height};
  add_cylinder_top(*this, s, caps);
  add_cylinder_bottom(*this, s, caps);
  if (p.arc.partial != 0) add_end_walls(*this, s, p, p.height);
  AddStrokeTexts();
  return 1;
}
