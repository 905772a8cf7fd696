// The kaiten: a profile in the xz plane swept about the z axis, with
// scales along the three axes and flat end faces for a partial sweep.

#include <cmath>
#include <vector>

#include "common/geometry/polygon_hit.h"
#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/text/heap_string.h"
#include "scene/generators/face_numbers.h"
#include "scene/generators/face_steps.h"
#include "scene/generators/generator_numbers.h"
#include "scene/generators/kaiten_profile.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

using generator_numbers::finite_or_zero;

namespace {

constexpr double kTextureWidth = 1000;

// Zero, negative, infinite and NaN values all give the fallback, so a result can be divided by as
// long as the fallback is positive.
double positive_or(double value, double fallback) { return value > 0 && std::isfinite(value) ? value : fallback; }

// Rotation about z by the angle, then the scaling; with inverse_scale the
// reciprocal scaling, which carries normals (the inverse transpose).
SceneMatrix sweep_matrix(double degrees, const ScenePoint& scale, bool inverse_scale) {
  const ScenePoint angles{0, 0, degrees};
  SceneMatrix m;
  // Scaling after the turn keeps an uneven scale fixed to the x and y axes: with scales 2 and 1, a
  // point at radius 1 lies 2 from the axis at 0 degrees and 1 from it at 90.
  mat4_compose_codes(0, &m, &scale, &angles, 0, transform_code("Z"), transform_code(inverse_scale ? "-S" : "S"));
  return m;
}

ScenePoint mapped(const ScenePoint& p, const SceneMatrix& m) {
  ScenePoint out;
  mat4_transform_point(&out, p, m);
  return out;
}

}  // namespace

// Averages the directions square to the two segments meeting at a profile vertex, then carries the
// mean through two matrices, so one call serves both sides of a strip. With closed set, the last
// point must repeat the first.
void XLeaves::ProfileVertexNormal(const ScenePoint* points, int count, int closed, int vertex, const SceneMatrix& first,
                                  ScenePoint* first_normal, const SceneMatrix& second, ScenePoint* second_normal) {
  int previous = vertex - 1;
  int current = vertex;
  int next = vertex + 1;
  if (closed != 0) {
    // The repeated last point is kept out of the wrap: with 5 points, index -1 becomes 3 and index
    // 4 becomes 0, so both copies of the joining point get the same normal.
    previous = index_wrap(previous, count - 1);
    current = index_wrap(current, count - 1);
    next = index_wrap(next, count - 1);
  }
  const ScenePoint& p = points[current];
  double bx = 0, bz = 0, fx = 0, fz = 0;
  const bool has_previous = closed != 0 || previous >= 0;
  const bool has_next = closed != 0 || next < count;
  // Both differences lead away from the vertex, so they need quarter turns of opposite sign to end
  // on the same side; on a straight run the two results are equal.
  if (has_previous) vec2_rotate_unit(points[previous].x - p.x, points[previous].z - p.z, &bx, &bz, 90);
  if (has_next) vec2_rotate_unit(points[next].x - p.x, points[next].z - p.z, &fx, &fz, -90);
  // The end of an open profile has one segment, whose direction then stands for both.
  if (!has_previous) {
    bx = fx;
    bz = fz;
  }
  if (!has_next) {
    fx = bx;
    fz = bz;
  }
  ScenePoint n;
  vec3_unit_components(bx + fx, 0, bz + fz, &n.x, &n.y, &n.z);
  // The matrices carry normals without translation; normalised again
  // because a scaling changes their length.
  vec3_normalize_to(mapped(n, first), first_normal);
  vec3_normalize_to(mapped(n, second), second_normal);
}

// Prepares the profile, adds the flat end faces, then goes round in strips with one quad per
// profile edge. Missing text returns 0 at once; an unusable profile also returns 0 but still gets
// its stroke texts.
int XLeaves::MakeKaiten() {
  COBJECTA& r = record();
  if (r.poldat == nullptr || r.poldat[0] == '\0') return 0;
  std::vector<ScenePoint> profile = kaiten_profile::read(r.poldat);
  if (!kaiten_profile::usable(profile)) {
    AddStrokeTexts();
    return 0;
  }
  // Written back before the factors below are applied, since storing scaled points would scale
  // them again on the next build.
  if (host()->CadImportFlag() != 0) r.poldat = str_set(r.poldat, kaiten_profile::format(profile).c_str());

  const int count = static_cast<int>(profile.size());
  const int closed = profile.back().x == profile.front().x && profile.back().z == profile.front().z;
  const double sweep = r.dtop > 0 && r.dtop <= 360 ? r.dtop : 360;
  const double start = finite_or_zero(r.dtop_extras[0]);
  // Missing factors fall back in a chain: z takes the x factor, and the y and z scales take the x
  // scale.
  const double factor_x = positive_or(r.wtop, 1);
  const double factor_z = positive_or(r.wtop_extras[0], factor_x);
  const double scale_x = positive_or(r.wtop_extras[1], 1);
  const ScenePoint scale{scale_x, positive_or(r.wtop_extras[2], scale_x), positive_or(r.wtop_extras[3], scale_x)};
  if (r.thickness_switch == 1) {
    // Divided by scale.x because the sweep matrix multiplies by it later: a shift of 10 with scale
    // 2 is stored as 5 and comes out as 10 along x.
    const double shift = finite_or_zero(r.thickness[0]) / scale.x;
    for (ScenePoint& p : profile) p = {p.x * factor_x + shift, 0, p.z * factor_z};
  }

  // Only a closed profile bounds an area to fill, and a full turn leaves no ends open.
  if (closed != 0 && sweep < 360) {
    const auto add_end = [&](double angle, bool reversed, int number, bool wanted) {
      int clear = 0;
      PasteItem* paste = wanted ? FindPasteItem(number, &clear) : nullptr;
      if (!wanted || clear != 0) return;
      const SceneMatrix m = sweep_matrix(start + angle, scale, false);
      std::vector<ScenePoint> polygon(profile.size());
      // The far end runs backwards so that it faces the other way from the start; with 5 points
      // the order is 2, 1, 0, 4, 3.
      for (int k = 0; k < count; ++k) polygon[k] = mapped(profile[reversed ? index_wrap(count - 3 - k, count) : k], m);
      MaterialColor colour = face_steps::colour_of(*this, number);
      AddSplitFace(polygon.data(), count, &colour, nullptr, paste, number, 0, nullptr);
    };
    add_end(0, false, face_numbers::kStart, r.domebtm >= 0);
    add_end(sweep, true, face_numbers::kEnd, r.dometop >= 0);
  }

  std::vector<double> edge_lengths(count - 1);
  std::vector<double> edge_starts(count - 1);
  double profile_length = 0;
  for (int e = 0; e + 1 < count; ++e) {
    edge_starts[e] = profile_length;
    edge_lengths[e] = std::hypot(profile[e + 1].x - profile[e].x, profile[e + 1].z - profile[e].z);
    profile_length += edge_lengths[e];
  }
  const double divisions = r.div >= 1 ? std::fmin(r.div, 144) : 24;
  const double step = 360 / divisions;
  const double du = kTextureWidth * step / sweep;

  for (int c = 0; c < divisions; ++c) {
    const double alpha0 = step * c;
    double alpha1 = step * (c + 1);
    // A remainder under a fifth of a step joins the strip before it. With 15 degree steps, a sweep
    // of 92 stretches the sixth strip to 92, while a sweep of 100 adds a seventh from 90 to 100.
    const bool last = alpha1 + 0.2 * step > sweep;
    if (last) alpha1 = sweep;
    const SceneMatrix m0 = sweep_matrix(start + alpha0, scale, false);
    const SceneMatrix m1 = sweep_matrix(start + alpha1, scale, false);
    const SceneMatrix n0 = sweep_matrix(start + alpha0, scale, true);
    const SceneMatrix n1 = sweep_matrix(start + alpha1, scale, true);
    for (int e = 0; e + 1 < count; ++e) {
      // The number depends on the edge alone, so edge 2 is face 5002 in every strip.
      const int number = face_numbers::kOuter + e;
      int clear = 0;
      PasteItem* paste = FindWrappedPasteItem(number, kTextureWidth, profile_length, c * du, 1, edge_starts[e],
                                              face_numbers::kWrappedQuad, &clear);
      if (clear != 0) continue;
      MaterialColor colour = face_steps::colour_of(*this, number);
      const ScenePoint points[4] = {mapped(profile[e], m0), mapped(profile[e], m1), mapped(profile[e + 1], m1),
                                    mapped(profile[e + 1], m0)};
      ScenePoint normals[4];
      ProfileVertexNormal(profile.data(), count, closed, e, n0, &normals[0], n1, &normals[1]);
      // The targets are 3 and 2, not 2 and 3, because the quad returns along the next profile
      // point from the far angle to the near one.
      ProfileVertexNormal(profile.data(), count, closed, e + 1, n0, &normals[3], n1, &normals[2]);
      AddFace(points, 4, &colour, face_steps::normals_if_smooth(*this, normals), paste, number);
    }
    outline_pen = 0;
    if (last) break;
  }
  AddStrokeTexts();
  return 1;
}
