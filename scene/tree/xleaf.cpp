/*
 * Keeps the geometry of a planar face in its item's shared pools and works out from it the
 * matrices, world points and screen outlines used for drawing and picking. SetVertices frees the
 * old ranges, then appends new ones at the end of the pools; points() and normals() are views onto
 * those ranges. WorldPoints carries the points through the face and item matrices, and
 * ScreenOutline projects and clips them for DrawGdi and HitTestScreen. Since the pools are shared,
 * freeing one face shifts the ranges of others.
 */
#include "scene/tree/xleaf.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "common/geometry/polygon_measure.h"
#include "common/geometry/scene_vectors.h"
#include "common/plan/plan_draw.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace {

constexpr double kNormalTick = 20.0;
constexpr int kTickColour = 0xFFFFFF;

}  // namespace

XLeaf::XLeaf(XLeaves* owner_item, int number) : owner(owner_item), face_number(number) {
  SceneMatrix identity;
  mat4_scaled_identity(&identity, 1.0);
  set_local(identity);
}

// The new block takes over the compact texture number, so a face that read 0 still reads 0 after
// it gets a paste entry or a figure.
XLeaf::Rare& XLeaf::rare() {
  if (rare_ == nullptr) {
    rare_ = std::make_unique<Rare>();
    rare_->texture_id = common_texture_id_;
  }
  return *rare_;
}

int XLeaf::texture_id() const { return rare_ != nullptr ? rare_->texture_id : common_texture_id_; }

void XLeaf::set_texture_id(int id) {
  // Only -1 and 0 go in the small field, and only while there is no block: once one exists,
  // texture_id() reads the block alone.
  if (rare_ == nullptr && (id == -1 || id == 0))
    common_texture_id_ = static_cast<std::int8_t>(id);
  else
    rare().texture_id = id;
}

int XLeaf::paste_string_index() const { return rare_ != nullptr ? rare_->paste_string_index : -1; }

void XLeaf::set_paste_string_index(int index) {
  if (rare_ != nullptr || index != -1) rare().paste_string_index = index;
}

SceneMatrix XLeaf::local() const {
  SceneMatrix m;
  for (int r = 0; r < 4; ++r) {
    // Rows of three are spread to rows of four, so the shift in local_[9] to local_[11] lands in
    // m.m[12] to m.m[14].
    for (int c = 0; c < 3; ++c) m.m[4 * r + c] = local_[3 * r + c];
    m.m[4 * r + 3] = r == 3 ? 1.0 : 0.0;
  }
  return m;
}

void XLeaf::set_local(const SceneMatrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) local_[3 * r + c] = m.m[4 * r + c];
}

void XLeaf::FreeVertices() {
  if (owner != nullptr) {
    // The ranges must leave the pools before the fields below are reset, as the fields say what to
    // erase. With three flat faces of 4 points at 0, 8 and 16, freeing the middle one erases 8
    // entries and moves the last to 8.
    if (first_normal_ >= 0) owner->DropFaceRange(owner->face_normals_, &XLeaf::first_normal_, first_normal_, vertex_count_);
    if (vertex_count_ > 0)
      owner->DropFaceRange(owner->face_points_, &XLeaf::first_point_, first_point_,
                           vertex_count_ * (points_with_z_ ? 3 : 2));
  }
  first_point_ = 0;
  first_normal_ = -1;
  vertex_count_ = 0;
  points_with_z_ = false;
}

void XLeaf::SetVertices(const ScenePoint* given, int n, int new_colour, const ScenePoint* given_normals) {
  if (given == nullptr || n <= 0 || owner == nullptr) return;
  ScenePoint flat{0, 0, 0};
  poly_normal_area(given, n, &flat, nullptr);
  // Normals this close to the polygon normal draw and smooth the same.
  constexpr double kFlat = 1e-9;
  const auto off_flat = [&](const ScenePoint& v) {
    return std::fabs(v.x - flat.x) > kFlat || std::fabs(v.y - flat.y) > kFlat || std::fabs(v.z - flat.z) > kFlat;
  };
  // One vertex off the polygon normal is enough to store normals for all n; a difference of 1e-12
  // stores none.
  const bool own_normals = given_normals != nullptr && std::any_of(given_normals, given_normals + n, off_flat);
  // Frees first, so that the offsets taken from the pool sizes below already count the closed gap.
  // The given normals must not lie in the item's own normal pool, which shifts here.
  FreeVertices();
  // Only +0.0 goes without z: -0.0 would come back with the other sign.
  const bool with_z = std::any_of(given, given + n, [](const ScenePoint& p) { return p.z != 0 || std::signbit(p.z); });
  std::vector<double>& pool = owner->face_points_;
  first_point_ = static_cast<std::int32_t>(pool.size());
  for (int i = 0; i < n; ++i) {
    pool.push_back(given[i].x);
    pool.push_back(given[i].y);
    if (with_z) pool.push_back(given[i].z);
  }
  points_with_z_ = with_z;
  if (own_normals) {
    std::vector<ScenePoint>& normal_pool = owner->face_normals_;
    first_normal_ = static_cast<std::int32_t>(normal_pool.size());
    normal_pool.insert(normal_pool.end(), given_normals, given_normals + n);
  }
  vertex_count_ = n;
  if (new_colour >= 0) colour = new_colour;
}

// Sums the signed trapezoids under the edges in x and y; the absolute value makes the winding
// irrelevant. The rectangle (0,0), (2,0), (2,1), (0,1) gets its whole 2 from the third edge, (2 -
// 0) * (1 + 1) / 2. Without points the result is 0.
double XLeaf::area() const {
  const FacePoints p = points();
  const std::size_t n = p.size();
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ScenePoint& a = p[i];
    const ScenePoint& b = p[(i + 1) % n];
    sum += (a.x - b.x) * (a.y + b.y) / 2;
  }
  return std::abs(sum);
}

FacePoints XLeaf::points() const {
  if (vertex_count_ == 0) return {};
  return FacePoints(owner->face_points_.data() + first_point_, vertex_count_, points_with_z_);
}

FaceNormals XLeaf::normals() const {
  if (first_normal_ >= 0) return FaceNormals(owner->face_normals_.data() + first_normal_, vertex_count_);
  ScenePoint flat{0, 0, 0};
  // A flat face's normal is worked out anew on each call, so loops should hold on to the result,
  // as DrawGdi does.
  if (vertex_count_ > 0) poly_normal_area(points().ToVector().data(), vertex_count_, &flat, nullptr);
  return FaceNormals(flat, vertex_count_);
}

void XLeaf::SetNormal(int vertex, const ScenePoint& normal) {
  if (vertex < 0 || vertex >= vertex_count_) return;
  std::vector<ScenePoint>& pool = owner->face_normals_;
  if (first_normal_ < 0) {
    // Must be read before first_normal_ is set: from then on normals() looks in the pool, where
    // this face has no entries yet.
    const ScenePoint flat = normals()[0];
    first_normal_ = static_cast<std::int32_t>(pool.size());
    pool.insert(pool.end(), static_cast<std::size_t>(vertex_count_), flat);
  }
  pool[static_cast<std::size_t>(first_normal_ + vertex)] = normal;
}

SceneMatrix XLeaf::world() const {
  SceneMatrix m;
  mat4_multiply(&m, local(), owner->world);
  return m;
}

SceneMatrix XLeaf::inverse_local() const {
  // local = turn, then shift t: the inverse is the turned back -t, then the
  // transposed turn.
  const double* l = local_;
  SceneMatrix m;
  mat4_scaled_identity(&m, 1.0);
  // The transpose undoes a pure turn only, so a local matrix with a scale in it would not be
  // inverted.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[4 * r + c] = l[3 * c + r];
  for (int c = 0; c < 3; ++c) m.m[12 + c] = -(l[9] * m.m[c] + l[10] * m.m[4 + c] + l[11] * m.m[8 + c]);
  return m;
}

SceneMatrix XLeaf::inverse_world() const {
  SceneMatrix m;
  // Inverses multiply in the opposite order to world(): out of the item first, then out of the
  // face.
  mat4_multiply(&m, owner->inverse_world(), inverse_local());
  return m;
}

ScenePoint XLeaf::world_normal() const {
  const SceneMatrix m = world();
  ScenePoint tip, origin;
  mat4_transform_point(&tip, ScenePoint{0, 0, 1}, m);
  mat4_transform_point(&origin, ScenePoint{0, 0, 0}, m);
  // Taking off the origin's image removes the shift. The result is not normalised, so a scale in
  // the item's world matrix shows in its length.
  return ScenePoint{tip.x - origin.x, tip.y - origin.y, tip.z - origin.z};
}

std::vector<ScenePoint> XLeaf::WorldPoints() const {
  const SceneMatrix face_world = world();
  const FacePoints own = points();
  std::vector<ScenePoint> in_world(own.size());
  for (std::size_t i = 0; i < own.size(); ++i) mat4_transform_point(&in_world[i], own[i], face_world);
  return in_world;
}

double XLeaf::ComputeDepth(double* largest, double* smallest) const {
  // With fewer than 3 vertices these starting values are handed out: -1 as the largest and DBL_MAX
  // as the smallest distance.
  double depth = -1;
  double nearest = DBL_MAX;
  if (vertex_count() >= 3) {
    const SceneMatrix face_world = world();
    const ViewProjection* vp = owner->host()->Projection();
    ScenePoint eye{0, 0, 0};
    const ScenePoint view_origin{0, 0, 0};
    // The view's origin taken back to model coordinates is the eye, so both distances are measured
    // in the world frame.
    proj_view_to_model(vp, &view_origin, &eye);
    ScenePoint look_at{0, 0, 0};
    owner->host()->LookAtPoint(&look_at);
    for (const ScenePoint& p : points()) {
      ScenePoint w;
      mat4_transform_point(&w, p, face_world);
      const double to_eye = vec3_distance(w, eye);
      if (to_eye > depth) depth = to_eye;
      const double to_target = vec3_distance(w, look_at);
      if (to_target < nearest) nearest = to_target;
    }
  }
  if (largest != nullptr) *largest = depth;
  if (smallest != nullptr) *smallest = nearest;
  return depth;
}

std::vector<ScreenPoint> XLeaf::ScreenOutline(const std::vector<ScenePoint>& in_world) const {
  std::vector<ScreenPoint> outline;
  const ViewProjection* vp = owner->host()->Projection();
  std::vector<ScenePoint> view(in_world.size());
  proj_model_to_view_points(vp, in_world.data(), view.data(), static_cast<int>(in_world.size()));
  ScreenPoint* screen = nullptr;
  int count = 0;
  if (proj_clip_to_screen(vp, view.data(), static_cast<int>(view.size()), &screen, &count) && screen != nullptr &&
      count > 0)
    outline.assign(screen, screen + count);
  // The clipper's outline is copied and then released here on every path; free accepts the null
  // left when there was none.
  std::free(screen);
  return outline;
}

int XLeaf::DrawGdi(platform::Dc* dc) {
  if (vertex_count() < 3) return 0;
  scene::SceneHost* view = owner->host();
  const std::vector<ScenePoint> world_points = WorldPoints();
  // The extent grows before the device context is looked at, so a call with a null one serves to
  // measure the drawing and returns 1.
  for (const ScenePoint& p : world_points) view->ExtendDrawingExtent(p);
  if (dc == nullptr) return 1;
  std::vector<ScreenPoint> outline = ScreenOutline(world_points);
  if (outline.empty()) return 0;

  ViewProjection* vp = view->Projection();
  const int trunk_colour = owner->owner->GetEffectiveColour();
  // A trunk colour of 0 counts as none and lets the face's own colour through.
  int fill = trunk_colour != 0 ? trunk_colour : colour;
  const int head_mode = owner->owner->head_record().draw_mode;
  // The mode is set on the view's projection, ahead of the polygon call that is given it; a head
  // mode of 1 or more wins over the item's.
  vp->wire_mode = head_mode >= 1 ? head_mode : owner->record().draw_mode;
  const ScenePoint facing = world_normal();
  fill = rgb_scale(proj_face_shade(vp, &facing, nullptr), fill, nullptr);
  proj_draw_polygon(vp, outline.data(), static_cast<int>(outline.size()), dc, fill, owner->outline_pen);
  DrawFigureGdi(dc);

  const SceneMatrix face_world = world();
  const FaceNormals own_normals = normals();
  for (std::size_t i = 0; i < world_points.size(); ++i) {
    const ScenePoint& from = world_points[i];
    ScenePoint n;
    mat4_transform_direction(&n, own_normals[i], face_world);
    // A vertex at (1, 2, 3) with the world normal (0, 0, 1) gets a tick to (1, 2, 23).
    const ScenePoint tip{from.x + kNormalTick * n.x, from.y + kNormalTick * n.y, from.z + kNormalTick * n.z};
    proj_draw_segment(vp, dc, &from, &tip, kTickColour);
  }
  return 1;
}

bool XLeaf::HitTestScreen(std::int64_t packed_point) const {
  if (vertex_count() < 3) return false;
  std::vector<ScreenPoint> outline = ScreenOutline(WorldPoints());
  if (outline.empty()) return false;
  // The casts to 32 bits bring back the sign: a low half of 0xFFFFFFFF is x = -1.
  const ScreenPoint p{static_cast<std::int32_t>(packed_point & 0xFFFFFFFF),
                      static_cast<std::int32_t>(packed_point >> 32)};
  return point_in_polygon_int(p, outline.data(), static_cast<int>(outline.size())) != 0;
}

int XLeaf::GetWorldPlane(FacePlane* plane) const {
  // On this path the plane is left unwritten, so callers must check the result before using it.
  if (vertex_count() < 3) return 0;
  const std::vector<ScenePoint> in_world = WorldPoints();
  plane->point = in_world[0];
  poly_normal_area(in_world.data(), vertex_count(), &plane->normal, nullptr);
  return 1;
}
