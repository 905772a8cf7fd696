// The two face adders: a generator's polygon in item coordinates becomes
// one face (laid flat in its own frame) and one or more face records in
// the bridge.

#include <cmath>
#include <span>
#include <vector>

#include "common/geometry/matrix_steps.h"
#include "common/geometry/polygon_measure.h"
#include "common/geometry/polygon_split.h"
#include "common/geometry/scene_vectors.h"
#include "common/rules/paste_item.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/host/scene_host.h"
#include "scene/tree/generator_ops.h"
#include "scene/tree/xleaves.h"

namespace {

constexpr double kRadToDeg = 180.0 / kScenePi;
constexpr double kNormalReach = 1000.0;

// The polygon after the common start of both adders.
struct CleanPolygon {
  // Where the generator gave them, or in kept_* when repeats were dropped.
  std::span<const ScenePoint> points;
  std::span<const ScenePoint> normals;  // empty when none were given
  std::vector<ScenePoint> kept_points;
  std::vector<ScenePoint> kept_normals;
  PasteItem paste;                  // private copy; fields read only
  bool pasted = false;              // paste holds more than a blank entry
  ScenePoint normal{0, 0, 0};  // of the points, once FindNormal has run (a shape-only face needs none)
  bool normal_found = false;

  void FindNormal() {
    poly_normal_area(points.data(), static_cast<int>(points.size()), &normal, nullptr);
    normal_found = true;
  }
};

// The adders' working arrays, kept from face to face: a model of many
// items would otherwise allocate and free them for every face it builds.
struct FaceScratch {
  CleanPolygon poly;
  std::vector<ScenePoint> face_points;
  std::vector<ScenePoint> face_normals;
  std::vector<double> uv;
  std::vector<ScenePoint> item_points;
  std::vector<ScenePoint> item_normals;
};

FaceScratch& scratch() {
  thread_local FaceScratch kept;
  return kept;
}

bool normals_given(const ScenePoint* normals) {
  return normals != nullptr && !(normals[0].x == 0 && normals[0].y == 0 && normals[0].z == 0);
}

// Drops consecutive repeats; false when fewer than 3 points remain.
bool clean_polygon(const ScenePoint* points, int count, const ScenePoint* normals, const PasteItem* paste,
                   MaterialColor* colour, CleanPolygon* out) {
  if (colour != nullptr) colour->paste_kind = paste != nullptr ? paste->kind_letter : 0;
  out->normal_found = false;
  const std::size_t given = points != nullptr && count > 0 ? static_cast<std::size_t>(count) : 0;
  const bool with_normals = given > 0 && normals_given(normals);
  std::size_t run = 1;  // points before the first repeat
  while (run < given && !point_equals(points[run - 1], points[run])) ++run;
  if (run >= given) {
    // Mostly nothing to drop: the polygon is read where it was given.
    out->points = {points, given};
    out->normals = {with_normals ? normals : nullptr, with_normals ? given : 0};
  } else {
    // Room for every point, kept from face to face: the poles of a ball
    // come here for every cell that meets them.
    if (out->kept_points.size() < given) {
      out->kept_points.resize(given);
      out->kept_normals.resize(given);
    }
    ScenePoint* kept_points = out->kept_points.data();
    ScenePoint* kept_normals = out->kept_normals.data();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < given; ++i) {
      if (i >= run && point_equals(kept_points[kept - 1], points[i])) continue;
      kept_points[kept] = points[i];
      if (with_normals) kept_normals[kept] = normals[i];
      ++kept;
    }
    out->points = {kept_points, kept};
    out->normals = {with_normals ? kept_normals : nullptr, with_normals ? kept : 0};
  }
  if (out->points.size() < 3) return false;
  // Most faces have no paste: the blank entry stays from face to face.
  if (paste != nullptr) {
    out->paste = *paste;
    out->pasted = true;
  } else if (out->pasted) {
    out->paste = PasteItem{};
    out->pasted = false;
  }
  if (colour != nullptr) colour->texture_id = out->paste.texture_id;
  return true;
}

// The polygon's area from the triangles fanned out from its first point:
// the area its face frame measures (that of the polygon laid flat along
// its normal), but for rounding, without the frame.
double polygon_area(std::span<const ScenePoint> points) {
  const ScenePoint& o = points[0];
  double x = 0, y = 0, z = 0;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const ScenePoint a{points[i].x - o.x, points[i].y - o.y, points[i].z - o.z};
    const ScenePoint b{points[i + 1].x - o.x, points[i + 1].y - o.y, points[i + 1].z - o.z};
    x += a.y * b.z - a.z * b.y;
    y += a.z * b.x - a.x * b.z;
    z += a.x * b.y - a.y * b.x;
  }
  return std::sqrt(x * x + y * y + z * z) / 2;
}

// The polygon's face record; -1 without a bridge.
int add_record(CBusMDL* bridge, const CleanPolygon& poly, MaterialColor* colour, const double* uv) {
  if (bridge == nullptr) return -1;
  const int count = static_cast<int>(poly.points.size());
  const int mirror = uv != nullptr ? poly.paste.mirror : 0;
  if (poly.normals.empty() && poly.normal_found)
    return bridge->face_records().AddFlatFaceRecord(poly.points.data(), count, colour, poly.normal, uv, mirror);
  return bridge->AddFaceRecord(poly.points.data(), count, colour, poly.normals.empty() ? nullptr : poly.normals.data(),
                               uv, mirror);
}

SceneMatrix identity() {
  SceneMatrix m;
  mat4_scaled_identity(&m, 1.0);
  return m;
}

// Face normals: the tip 1000 units along each given normal (or the polygon
// normal) mapped with its point; `mapped` holds the points already mapped,
// when the caller has them.
void map_normals(const CleanPolygon& poly, const SceneMatrix& to_face, const ScenePoint* mapped,
                 std::vector<ScenePoint>& out) {
  out.resize(poly.points.size());
  for (std::size_t i = 0; i < poly.points.size(); ++i) {
    const ScenePoint& p = poly.points[i];
    const ScenePoint& n = poly.normals.empty() ? poly.normal : poly.normals[i];
    const ScenePoint tip{p.x + n.x * kNormalReach, p.y + n.y * kNormalReach, p.z + n.z * kNormalReach};
    ScenePoint a, b;
    if (mapped != nullptr)
      a = mapped[i];
    else
      mat4_transform_point(&a, p, to_face);
    mat4_transform_point(&b, tip, to_face);
    vec3_direction_to(a, b, &out[i]);
  }
}

// Texture coordinates of the face points for a textured paste; fills the
// paste copy's placement first.
void paste_texture_coords(const std::vector<ScenePoint>& face_points, PasteItem* paste, std::vector<double>& uv) {
  double min_x = face_points[0].x, max_x = min_x, min_y = face_points[0].y, max_y = min_y;
  for (const ScenePoint& p : face_points) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  paste->place_width = paste->effective_width > 0 ? paste->effective_width : max_x - min_x;
  paste->place_height = paste->effective_height > 0 ? paste->effective_height : max_y - min_y;
  paste->place_u = (paste->fixed_u_set == 1 ? -paste->fixed_u : min_x) - paste->numbers[2];
  paste->place_v = (paste->fixed_v_set == 1 ? -paste->fixed_v : min_y) - paste->numbers[3];
  uv.clear();
  for (const ScenePoint& p : face_points) {
    uv.push_back(p.x);
    uv.push_back(p.y);
  }
  XLeaves::TransformPasteUV(uv.data(), static_cast<int>(face_points.size()), *paste);
}

}  // namespace

XLeaf& XLeaves::NewFace(int face_number) { return faces_.emplace_back(this, face_number); }

int XLeaves::CountShapeOnlyFace(int point_count) {
  left_out_tally_.triangles += point_count - 2;
  return left_out_tally_.faces++;
}

int XLeaves::AddFace(const ScenePoint* points, int count, MaterialColor* colour, const ScenePoint* normals,
                     const PasteItem* paste, int face_number) {
  FaceScratch& work = scratch();
  CleanPolygon& poly = work.poly;
  if (!clean_polygon(points, count, normals, paste, colour, &poly)) return -1;
  face_area += polygon_area(poly.points);
  const int n_points = static_cast<int>(poly.points.size());
  CBusMDL* bridge = host()->Bridge();
  // The record holds the polygon as given; only texture coordinates, which
  // come with pastes (never in a shape-only build), need the face frame.
  if (shape_only_) {
    add_record(bridge, poly, colour, nullptr);
    return CountShapeOnlyFace(n_points);
  }

  poly.FindNormal();
  const ScenePoint& n = poly.normal;
  const double az = std::atan2(n.y, n.x) * kRadToDeg - 90;
  const double ax = std::atan2(n.z, std::sqrt(n.x * n.x + n.y * n.y)) * kRadToDeg - 90;
  const ScenePoint& p0 = poly.points[0];
  // Composed step by step as products from the identity would be, bit for
  // bit, without the products by the elementary matrices' zeros.
  SceneMatrix to_face = identity();
  mat4_then_translate(&to_face, p0, -1);
  mat4_then_rotate(&to_face, 'Z', -az);
  mat4_then_rotate(&to_face, 'X', -ax);
  SceneMatrix to_item = identity();
  mat4_then_rotate(&to_item, 'X', ax);
  mat4_then_rotate(&to_item, 'Z', az);
  mat4_then_translate(&to_item, p0, 1);
  ScenePoint first_edge;
  mat4_transform_point(&first_edge, poly.points[1], to_face);
  const double theta = std::atan2(first_edge.y, first_edge.x) * kRadToDeg;
  mat4_identity_times(&to_face);
  mat4_then_rotate(&to_face, 'Z', -theta);
  mat4_rotate_first(&to_item, 'Z', theta);

  std::vector<ScenePoint>& face_points = work.face_points;
  face_points.resize(poly.points.size());
  for (std::size_t i = 0; i < poly.points.size(); ++i) mat4_transform_point(&face_points[i], poly.points[i], to_face);
  map_normals(poly, to_face, face_points.data(), work.face_normals);
  for (ScenePoint& p : face_points) p.z = 0;
  const bool textured = poly.paste.texture_id != 0;
  std::vector<double>& uv = work.uv;
  if (textured) paste_texture_coords(face_points, &poly.paste, uv);
  const int record = add_record(bridge, poly, colour, textured ? uv.data() : nullptr);

  GrowFaces();
  XLeaf& face = NewFace(face_number);
  const int index = face_count() - 1;
  face.set_local(to_item);
  face.SetVertices(face_points.data(), n_points, colour != nullptr ? colour->rgb : -1, work.face_normals.data());
  if (bridge != nullptr) face.first_record = face.last_record = record;
  if (textured) face.set_texture_id(poly.paste.texture_id);
  face.set_paste_string_index(poly.paste.string_index);
  return index;
}

int XLeaves::AddSplitFace(const ScenePoint* points, int count, MaterialColor* colour, const ScenePoint* normals,
                          const PasteItem* paste, int face_number, int uv_mode, const double* uv_given) {
  FaceScratch& work = scratch();
  CleanPolygon& poly = work.poly;
  if (!clean_polygon(points, count, normals, paste, colour, &poly)) return -1;
  face_area += polygon_area(poly.points);
  poly.FindNormal();
  const ScenePoint& n = poly.normal;
  double az = -std::atan2(n.y, n.x) * kRadToDeg - 90;
  const double ax = std::atan2(n.z, std::sqrt(n.x * n.x + n.y * n.y)) * kRadToDeg - 90;
  if (std::fabs(n.x) < 1e-10 && std::fabs(n.y) < 1e-10) az = n.z < 0 ? 180 : 0;
  SceneMatrix turn = identity();
  mat4_then_rotate(&turn, 'Z', az);
  mat4_then_rotate(&turn, 'X', ax);

  const int n_points = static_cast<int>(poly.points.size());
  std::vector<ScenePoint>& face_points = work.face_points;
  face_points.resize(poly.points.size());
  for (std::size_t i = 0; i < poly.points.size(); ++i) mat4_transform_point(&face_points[i], poly.points[i], turn);
  ScenePoint shift{-face_points[0].x, -face_points[0].y, -face_points[0].z};
  for (const ScenePoint& p : face_points) {
    shift.x = std::max(shift.x, -p.x);
    shift.y = std::max(shift.y, -p.y);
  }
  SceneMatrix to_face = turn;
  mat4_identity_times(&to_face);
  mat4_then_translate(&to_face, shift, 1);
  SceneMatrix to_item = identity();
  mat4_then_translate(&to_item, shift, -1);
  mat4_then_rotate(&to_item, 'X', -ax);
  mat4_then_rotate(&to_item, 'Z', -az);
  for (ScenePoint& p : face_points) {
    p.x += shift.x;
    p.y += shift.y;
    p.z += shift.z;
  }
  std::vector<ScenePoint>& face_normals = work.face_normals;
  map_normals(poly, to_face, nullptr, face_normals);

  std::vector<double>& uv = work.uv;
  uv.assign(2 * poly.points.size(), 0.0);
  const bool textured = poly.paste.texture_id != 0;
  if (uv_mode >= 1 && uv_given != nullptr) {
    uv.assign(uv_given, uv_given + uv.size());
  } else if (textured) {
    paste_texture_coords(face_points, &poly.paste, uv);
  }

  // The face's records are cut from its frame, so only the face itself is
  // left out of a shape-only build.
  XLeaf* face = nullptr;
  int index = 0;
  if (shape_only_) {
    index = CountShapeOnlyFace(n_points);
  } else {
    GrowFaces();
    face = &NewFace(face_number);
    index = face_count() - 1;
    face->set_local(to_item);
    face->SetVertices(face_points.data(), n_points, colour != nullptr ? colour->rgb : -1, face_normals.data());
    face->set_texture_id(poly.paste.texture_id);
    face->set_paste_string_index(poly.paste.string_index);
  }

  CBusMDL* bridge = host()->Bridge();
  if (bridge == nullptr) return index;
  // One record per convex piece, mapped back into item coordinates.
  const auto add_piece = [&](const ScenePoint* points, const ScenePoint* normals, const double* texture_coords,
                             int count) {
    std::vector<ScenePoint>& item_points = work.item_points;
    std::vector<ScenePoint>& item_normals = work.item_normals;
    item_points.resize(static_cast<std::size_t>(count));
    item_normals.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const ScenePoint& p = points[i];
      const ScenePoint& pn = normals[i];
      const ScenePoint tip{p.x + pn.x, p.y + pn.y, p.z + pn.z};
      ScenePoint mapped_tip;
      mat4_transform_point(&item_points[static_cast<std::size_t>(i)], p, to_item);
      mat4_transform_point(&mapped_tip, tip, to_item);
      vec3_direction_to(item_points[static_cast<std::size_t>(i)], mapped_tip, &item_normals[static_cast<std::size_t>(i)]);
    }
    const int record = bridge->AddFaceRecord(item_points.data(), count, colour, item_normals.data(), texture_coords,
                                             poly.paste.mirror);
    if (face == nullptr) return;
    if (face->first_record < 0) face->first_record = record;
    face->last_record = record;
  };
  // A polygon the split would leave whole (a cylinder's cap) is its own
  // piece: the split would hand back the same arrays.
  if (polygon_stays_whole(face_points.data(), n_points)) {
    add_piece(face_points.data(), face_normals.data(), uv.data(), n_points);
    return index;
  }
  PolygonRec* chain = polygon_rec_new(face_points.data(), n_points, face_normals.data(), uv.data());
  for (PolygonRec* piece = chain; piece != nullptr; piece = piece->next)
    add_piece(piece->points, piece->normals, piece->texture_coords, piece->count);
  polygon_rec_free(chain);
  return index;
}
