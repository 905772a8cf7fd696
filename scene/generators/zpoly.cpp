// The zpoly: a planar outline given in 3D, turned once into a poly record
// whose 2D outline lies in z = 0 and whose placement stands it up again.

#include <cstdlib>
#include <string>
#include <vector>

#include "common/geometry/polygon_measure.h"
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "scene/generators/point_lists.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

constexpr std::size_t kZpolyMostPoints = 4000;

bool same_point(const ScenePoint& a, const ScenePoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void append_numbers(std::string& text, std::initializer_list<double> values) {
  char buffer[64];
  for (double v : values) {
    text += num_to_text_snapped(v, buffer);
    text += ';';
  }
}

}  // namespace

int XLeaves::MakeZpoly() {
  COBJECTA& r = record();
  if (r.poldat == nullptr || r.poldat[0] == '\0') return 0;
  const std::vector<std::string_view> fields = point_lists::split_fields(r.poldat);
  std::vector<ScenePoint> points =
      point_lists::read_points(fields[0], 3, kZpolyMostPoints, false, "zpoly points");
  if (points.size() < 3) return 0;
  if (same_point(points.back(), points.front())) points.pop_back();
  if (points.size() < 3) return 0;
  const std::size_t n = points.size();

  std::vector<ScenePoint> normals;
  if (fields.size() >= 2) normals = point_lists::read_points(fields[1], 3, n, false, "zpoly normals");
  const bool with_normals = !normals.empty();
  normals.resize(n, ScenePoint{0, 0, 0});
  for (ScenePoint& v : normals) vec3_normalize_to(ScenePoint(v), &v);

  ScenePoint origin{0, 0, 0}, angles{0, 0, 0};
  double in_plane = 0;
  ScenePoint* flat = poly_plane_frame(points.data(), static_cast<int>(n), nullptr, &origin, &angles, &in_plane,
                                      normals.data());
  if (flat == nullptr) return 0;
  std::string text;
  for (std::size_t i = 0; i < n; ++i) append_numbers(text, {flat[i].x, flat[i].y});
  std::free(flat);
  text += '|';
  if (with_normals)
    for (const ScenePoint& v : normals) append_numbers(text, {v.x, v.y, v.z});
  text += '|';
  if (fields.size() >= 3) text += fields[2];

  // Only a converted outline makes the item a poly: a failed zpoly keeps
  // its 3D text and kind, so it is never read back as 2D pairs.
  r.poldat = str_set(r.poldat, text.c_str());
  r.kind = kObjectPoly;
  r.position[0] = origin.x;
  r.position[1] = origin.y;
  r.position[2] = origin.z;
  r.rotation[0] = angles.x;
  r.rotation[1] = angles.y;
  r.rotation[2] = angles.z;
  r.base_rotation[2] = in_plane;
  return 1;
}
