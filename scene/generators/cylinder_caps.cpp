#include "scene/generators/cylinder_caps.h"

#include <algorithm>
#include <vector>

#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

struct CapEnd {
  bool top;
  double dome;       // domebtm or dometop
  double thickness;  // the wall's at this end
  const std::vector<ScenePoint>* outer;
  const std::vector<ScenePoint>* inner;
  double perimeter;  // of the outer ring
  int base() const { return top ? 2000 : 1000; }
};

// Annulus quads of a hollow wall, one per division, each cleared alone.
// The bottom runs its image forward from 0, the top backward from its
// perimeter, so both read the same way round from outside.
void add_annulus(XLeaves& item, const CylinderSection& s, const CapEnd& end) {
  const std::vector<ScenePoint>& o = *end.outer;
  const std::vector<ScenePoint>& in = *end.inner;
  double u = end.top ? end.perimeter : 0;
  for (int j = 0; j + 1 < s.k; ++j) {
    const int face = end.base() + j;
    MaterialColor colour;
    item.GetFaceColour(item.record(), face, &colour, nullptr);
    const double c = xy_chord(o[j], o[j + 1]);
    if (end.top) u -= c;
    int clear = 0;
    PasteItem* paste = item.FindWrappedPasteItem(face, end.perimeter, end.thickness, u, 0, 0.0, 4, &clear);
    if (!end.top) u += c;
    if (clear != 0) continue;
    const ScenePoint corners[4] = {end.top ? in[j + 1] : in[j], end.top ? in[j] : in[j + 1],
                                   end.top ? o[j] : o[j + 1], end.top ? o[j + 1] : o[j]};
    item.AddFace(corners, 4, &colour, nullptr, paste, face);
  }
}

// One polygon over the outer ring (from the centre for a sector), in ring
// order on top and reversed below so that it faces outwards.
void add_flat(XLeaves& item, const CylinderSection& s, const CapEnd& end, int partial, PasteItem* paste) {
  const std::vector<ScenePoint>& o = *end.outer;
  std::vector<ScenePoint> points;
  points.reserve(static_cast<std::size_t>(s.k) + 1);
  if (partial != 0) points.push_back(o[static_cast<std::size_t>(s.k)]);
  points.insert(points.end(), o.begin(), o.begin() + s.k);
  if (!end.top) std::reverse(points.begin(), points.end());
  MaterialColor colour;
  item.GetFaceColour(item.record(), end.base(), &colour, nullptr);
  item.AddSplitFace(points.data(), static_cast<int>(points.size()), &colour, nullptr, paste, end.base(), 0,
                    nullptr);
}

void add_cap(XLeaves& item, const CylinderSection& s, const CylinderCapLayout& layout, const CapEnd& end) {
  const CylinderParams& p = *layout.params;
  const bool wall = p.thickness_switch != 0;
  PasteItem* paste = nullptr;
  if (!wall) {
    int clear = 0;
    paste = item.FindPasteItem(end.base(), &clear);
    if (clear != 0) return;  // a cleared cap goes as a whole
  }
  if (end.dome > 0) {
    const double radius = end.top ? s.rt : s.rb;
    const double thickness = wall ? end.thickness : 0;  // a solid dome without a wall
    item.MakeEllipsoidSegment(end.base(), end.top ? layout.dome_centre_z : 0, 2 * radius, 2 * radius * p.depth_ratio,
                              2 * radius * end.dome, layout.divisions, p.arc.sweep, p.arc.start, end.top ? 0 : 90,
                              end.top ? 90 : 180, thickness, thickness, p.thickness_switch, end.top ? -1 : -2);
    return;
  }
  if (end.dome < 0) return;
  if (wall) {
    add_annulus(item, s, end);
  } else {
    add_flat(item, s, end, p.arc.partial, paste);
  }
}

}  // namespace

void add_cylinder_bottom(XLeaves& item, const CylinderSection& s, const CylinderCapLayout& layout) {
  add_cap(item, s, layout, {false, item.record().domebtm, s.tb, &s.bo, &s.bi, s.pob});
}

int add_cylinder_top(XLeaves& item, const CylinderSection& s, const CylinderCapLayout& layout) {
  const int first = item.face_count();
  add_cap(item, s, layout, {true, item.record().dometop, s.tt, &s.to, &s.ti, s.pot});
  return first;
}
