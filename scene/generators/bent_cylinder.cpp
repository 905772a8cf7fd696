// A cylinder bent along a circular arc about the axis parallel to x
// through y = R: a chain of short straight sections whose end rings are
// turned by their section's angle. Side faces and end walls are held back
// until every section exists so that smooth normals run across sections.

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/geometry/trig_memo.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/generators/bend_item.h"
#include "scene/generators/cylinder_caps.h"
#include "scene/generators/cylinder_section.h"
#include "scene/generators/cylinder_sizes.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180;
// Stored cells of one tube; beyond this the bend is refused and the tube
// built straight.
constexpr long long kMostCells = 4'000'000;

Bend bend_at(double radius, double degrees) {
  const CosSin cs = cos_sin(degrees * kDegToRad);
  return {radius, cs.cos, cs.sin};
}

void bend_ring(std::vector<ScenePoint>& ring, const Bend& bend) {
  for (ScenePoint& p : ring) p = XLeaves::BendPoint(p, bend);
}

// The rotation by the bend angle about the bend axis, for row vectors:
// x' = x, y' = R - (R - y) cos A + z sin A, z' = (R - y) sin A + z cos A.
SceneMatrix bend_rotation(const Bend& b) {
  const double r = b.axis_height;
  return SceneMatrix{{1, 0, 0, 0, 0, b.cosine, -b.sine, 0, 0, b.sine, b.cosine, 0, 0, r * (1 - b.cosine),
                      r * b.sine, 1}};
}

// Stands the faces from `first` on, built on the plane z = 0, on the bent
// end: their frames and their records are turned with the tube's end.
void turn_faces(XLeaves& item, int first, const Bend& end) {
  const SceneMatrix turn = bend_rotation(end);
  CBusMDL* bridge = item.host()->Bridge();
  for (int f = first; f < item.face_count(); ++f) {
    XLeaf& leaf = *item.face(f);
    SceneMatrix local;
    mat4_multiply(&local, leaf.local(), turn);
    leaf.set_local(local);
    if (bridge == nullptr || leaf.first_record < 0) continue;
    for (int r = leaf.first_record; r <= leaf.last_record && r < bridge->face_records().count(); ++r) {
      FaceRecord& record = bridge->face_records()[r];
      for (ScenePoint& p : record.points) mat4_transform_point(&p, ScenePoint(p), turn);
      for (ScenePoint& n : record.normals) mat4_transform_direction(&n, ScenePoint(n), turn);
    }
  }
}

struct BentGrids {
  int rows;
  int columns;
  std::vector<StoredBentFace> outer, inner, start_wall, end_wall;
  StoredBentFace spare;
};

}  // namespace

bool XLeaves::HasBendItem() const { return record_.poldat != nullptr && find_bend_item(record_.poldat).has_value(); }

int XLeaves::MakeBentCylinder() {
  const COBJECTA& r = record();
  if (!(r.sizes[0] > 0) || r.poldat == nullptr) return 0;
  const std::optional<BendItem> bend = find_bend_item(r.poldat);
  if (!bend) return 0;
  const CylinderParams p = ComputeCylinderVolume(r, 0);
  if (!cylinder_params_usable(p)) return 0;
  const int n = cylinder_divisions(generator_numbers::truncate_to_int(p.divisions + 0.5));
  const int m = bend->sections;
  const double s_len = p.height / m;

  // The divisions of every section's ring: the same arc each time.
  const CylinderSection probe = make_cylinder_section(
      cylinder_section_input(p, n, p.width / 2, p.top_width / 2, 0, 0, s_len, 0, s_len));
  const int columns = probe.k - 1;
  if (static_cast<long long>(m) * columns > kMostCells) {
    std::fprintf(stderr, "bent tube of %d sections by %d divisions refused; built straight\n", m, columns);
    return 0;
  }
  bottom_area = p.bottom_area;
  volume = p.volume;
  length = 0;
  height = p.height;

  BentGrids g{m, columns, {}, {}, {}, {}, {}};
  const auto cells = static_cast<std::size_t>(m) * static_cast<std::size_t>(columns);
  g.outer.resize(cells);
  g.inner.resize(cells);
  g.start_wall.resize(static_cast<std::size_t>(m));
  g.end_wall.resize(static_cast<std::size_t>(m));

  const bool wall = p.thickness_switch != 0;
  const bool single_wall = p.sweep_written == 180 && !wall;
  const double dw = (p.top_width - p.width) / 2;
  const double dt = p.top_thickness - p.bottom_thickness;
  for (int i = 0; i < m; ++i) {
    const double f0 = static_cast<double>(i) / m, f1 = static_cast<double>(i + 1) / m;
    CylinderSection s = make_cylinder_section(cylinder_section_input(
        p, n, p.width / 2 + f0 * dw, p.width / 2 + f1 * dw, p.bottom_thickness + f0 * dt,
        p.bottom_thickness + f1 * dt, s_len, 0, s_len));
    const Bend lower = bend_at(bend->radius, bend->angle * i / m);
    const Bend upper = bend_at(bend->radius, bend->angle * (i + 1) / m);
    bend_ring(s.bo, lower);
    bend_ring(s.bi, lower);
    bend_ring(s.to, upper);
    bend_ring(s.ti, upper);
    const double v = s_len * i;
    const std::size_t row = static_cast<std::size_t>(i) * columns;
    int clear = 0;
    if (!(wall && s.tt < 0)) {
      double u = 0;
      for (int j = 0; j + 1 < s.k; ++j) {
        const int face = 5000 + j;
        PasteItem* paste = FindWrappedPasteItem(face, s.pob, s.outer_slant * m, u, 1, v, 4, &clear);
        StoreBentFace(face, paste, clear, g.outer.data(), static_cast<int>(row) + j, s.bo[j], s.bo[j + 1],
                      s.to[j + 1], s.to[j]);
        u += s.last_outer_chord;
      }
    }
    if (wall) {
      double u = s.pib;
      for (int j = 0; j + 1 < s.k; ++j) {
        const int face = 6000 + j;
        PasteItem* paste = FindWrappedPasteItem(face, s.pib, s.inner_slant * m, u, 1, v, 4, &clear);
        StoreBentFace(face, paste, clear, g.inner.data(), static_cast<int>(row) + j, s.bi[j + 1], s.bi[j],
                      s.ti[j], s.ti[j + 1]);
        u -= s.last_inner_chord;
      }
    }
    if (p.arc.partial != 0) {
      const int last = s.k - 1;
      const auto store_wall = [&](int face, std::vector<StoredBentFace>& column, const ScenePoint& a,
                                  const ScenePoint& b, const ScenePoint& c, const ScenePoint& d) {
        PasteItem* paste = FindWrappedPasteItem(face, p.width, p.height, 0, 1, v, 4, &clear);
        StoreBentFace(face, paste, clear, column.data(), i, a, b, c, d);
      };
      if (single_wall) {
        store_wall(3000, g.start_wall, s.bo[last], s.bo[0], s.to[0], s.to[last]);
      } else if (cylinder_has_end_walls(p.thickness_switch, s.tb, s.tt)) {
        store_wall(3000, g.start_wall, s.bi[0], s.bo[0], s.to[0], s.ti[0]);
        store_wall(4000, g.end_wall, s.bo[last], s.bi[last], s.ti[last], s.to[last]);
      }
    }
    if (i == 0) add_cylinder_bottom(*this, s, {&p, n, 0});
    if (i == m - 1) {
      // The top dome is built on the plane z = 0 and stood on the bent end.
      const int first = add_cylinder_top(*this, s, {&p, n, 0});
      if (r.dometop > 0) turn_faces(*this, first, upper);
    }
  }
  AddBentFaces(g.outer.data(), &g.spare, m, columns, p.arc.partial, 5000, 0, 1, 3, 2);
  if (wall) AddBentFaces(g.inner.data(), &g.spare, m, columns, p.arc.partial, 6000, 1, 0, 2, 3);
  if (p.arc.partial != 0) {
    AddBentFaces(g.start_wall.data(), &g.spare, m, 1, 1, 3000, 0, 1, 3, 2);
    if (!single_wall) AddBentFaces(g.end_wall.data(), &g.spare, m, 1, 1, 4000, 0, 1, 3, 2);
  }
  AddStrokeTexts();
  return 1;
}
