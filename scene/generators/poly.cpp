// The poly: a counter-clockwise outline in the xy plane extruded along z,
// with its bottom, top and sides switched by domebtm and dometop.

#include <cmath>
#include <vector>

#include "common/geometry/small_geometry.h"
#include "common/text/heap_string.h"
#include "scene/generators/generator_numbers.h"
#include "scene/generators/poly_outline.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

struct PolySwitches {
  bool bottom = true, sides = true, top = true;
};

// h 0 has no sides; a negative domebtm -t drops the bottom when t ends in
// 1 and the sides when its tens digit is 1; a negative dometop -t drops
// the top when t ends in 1.
PolySwitches poly_switches(double h, double domebtm, double dometop) {
  PolySwitches s;
  if (h == 0) s.sides = false;
  if (domebtm < 0) {
    const int t = generator_numbers::truncate_to_int(-domebtm);
    if (t % 10 == 1) s.bottom = false;
    if (t % 100 / 10 == 1) s.sides = false;
  }
  if (dometop < 0 && generator_numbers::truncate_to_int(-dometop) % 10 == 1) s.top = false;
  return s;
}

ScenePoint unit(const ScenePoint& v) {
  ScenePoint out{0, 0, 0};
  vec3_unit(&out, v, nullptr);
  return out;
}

void add_cap(XLeaves& item, const PolyOutline& o, bool top, double z) {
  const int face = top ? 2000 : 1000;
  int clear = 0;
  PasteItem* paste = item.FindPasteItem(face, &clear);
  if (clear != 0) return;
  const std::size_t n = o.points.size();
  std::vector<ScenePoint> points(n), normals(n);
  std::vector<double> uv(o.uv.empty() ? 0 : 2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    // The bottom runs P0, Pn-1, ..., P1 so that it faces down.
    const std::size_t from = top || i == 0 ? i : n - i;
    points[i] = {o.points[from].x, o.points[from].y, z};
    normals[i] = o.normals[from];
    if (!uv.empty()) {
      uv[2 * i] = o.uv[2 * from];
      uv[2 * i + 1] = o.uv[2 * from + 1];
    }
  }
  MaterialColor colour;
  item.GetFaceColour(item.record(), face, &colour, nullptr);
  // Normals the text did not give are left to the adder, which then takes
  // the polygon's own: a fixed +z would light the bottom as a top.
  item.AddSplitFace(points.data(), static_cast<int>(n), &colour, o.normals_given ? normals.data() : nullptr,
                    paste, face, o.uv_pairs_read > 0 ? o.uv_pairs_read : -1, uv.empty() ? nullptr : uv.data());
}

}  // namespace

int XLeaves::MakePoly() {
  COBJECTA& r = record();
  if (r.poldat == nullptr || r.poldat[0] == '\0') return 0;
  std::optional<PolyOutline> outline = read_poly_outline(r.poldat);
  if (!outline) {
    AddStrokeTexts();
    return 0;
  }
  const PolyOutline& o = *outline;
  if (host()->CadImportFlag() == 1) r.poldat = str_set(r.poldat, poly_normal_form(o).c_str());

  const double h = generator_numbers::finite_or_zero(r.sizes[2]);
  const PolySwitches on = poly_switches(h, r.domebtm, r.dometop);
  if (!on.bottom && !on.sides && !on.top) return 0;
  const double lift = h < 0 ? -h : 0;
  if (on.bottom) add_cap(*this, o, false, lift);
  if (on.top) add_cap(*this, o, true, h + lift);

  const std::size_t n = o.points.size();
  std::vector<ScenePoint> edge_normals(n), vertex_normals(n);
  for (std::size_t i = 0; i < n; ++i) {
    const ScenePoint& a = o.points[i];
    const ScenePoint& b = o.points[(i + 1) % n];
    edge_normals[i] = unit({b.y - a.y, a.x - b.x, 0});
  }
  for (std::size_t i = 0; i < n; ++i) {
    const ScenePoint& before = edge_normals[(i + n - 1) % n];
    const ScenePoint& after = edge_normals[i];
    vertex_normals[i] = unit({before.x + after.x, before.y + after.y, 0});
  }
  const bool smooth = r.normals_mode == 2;
  double u = 0, perimeter = 0, area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = (i + 1) % n;
    const ScenePoint& a = o.points[i];
    const ScenePoint& b = o.points[next];
    const int face = 5000 + static_cast<int>(i);
    MaterialColor colour;
    PasteItem* covering = nullptr;
    if (GetFaceColour(r, face, &colour, &covering) == 1) u = 0;
    const double chord = vec2_length(b.x - a.x, b.y - a.y);
    int clear = 0;
    PasteItem* paste = nullptr;
    if (covering != nullptr) {
      paste = FindWrappedPasteItem(face, 0, 0, u, 0, 0.0, 4, &clear);
      u += chord;
    } else {
      paste = FindPasteItem(face, &clear);
    }
    perimeter += chord;
    area += (b.x - a.x) * (a.y + b.y) / 2;
    if (clear != 0 || !on.sides) continue;
    const ScenePoint quad[4] = {{a.x, a.y, lift}, {b.x, b.y, lift}, {b.x, b.y, h + lift}, {a.x, a.y, h + lift}};
    const ScenePoint normals[4] = {vertex_normals[i], vertex_normals[next], vertex_normals[next], vertex_normals[i]};
    AddFace(quad, 4, &colour, smooth ? normals : nullptr, paste, face);
  }
  bottom_area = std::fabs(area);
  volume = std::fabs(area * h);
  length = perimeter;
  height = std::fabs(h);
  AddStrokeTexts();
  return 1;
}
