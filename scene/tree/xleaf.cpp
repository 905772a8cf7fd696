#include "scene/tree/xleaf.h"

#include <cfloat>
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
  mat4_scaled_identity(&local, 1.0);
  mat4_scaled_identity(&inverse_local, 0.0);
  inverse_local.m[15] = 0.0;
}

void XLeaf::AllocVertices(int n) {
  FreeVertices();
  const std::size_t room = n > 0 ? static_cast<std::size_t>(n) : 0;
  for (auto* array : {&points, &normals}) array->reserve(room);
}

void XLeaf::FreeVertices() {
  for (auto* array : {&points, &normals, &world_points, &world_normals}) std::vector<ScenePoint>().swap(*array);
}

void XLeaf::SetVertices(const ScenePoint* given, int n, int new_colour, const ScenePoint* given_normals) {
  if (given == nullptr || n <= 0) return;
  ScenePoint flat{0, 0, 0};
  if (given_normals == nullptr) poly_normal_area(given, n, &flat, nullptr);
  AllocVertices(n);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    points.push_back(given[i]);
    normals.push_back(given_normals != nullptr ? given_normals[i] : flat);
    const ScenePoint& a = given[i];
    const ScenePoint& b = given[(i + 1) % n];
    sum += (a.x - b.x) * (a.y + b.y) / 2;
  }
  if (new_colour >= 0) colour = new_colour;
  area = std::abs(sum);
}

SceneMatrix XLeaf::world() const {
  SceneMatrix m;
  mat4_multiply(&m, local, owner->world);
  return m;
}

SceneMatrix XLeaf::inverse_world() const {
  SceneMatrix m;
  mat4_multiply(&m, owner->inverse_world, inverse_local);
  return m;
}

ScenePoint XLeaf::world_normal() const {
  const SceneMatrix m = world();
  ScenePoint tip, origin;
  mat4_transform_point(&tip, ScenePoint{0, 0, 1}, m);
  mat4_transform_point(&origin, ScenePoint{0, 0, 0}, m);
  return ScenePoint{tip.x - origin.x, tip.y - origin.y, tip.z - origin.z};
}

std::vector<ScenePoint> XLeaf::WorldPoints() const {
  const SceneMatrix face_world = world();
  std::vector<ScenePoint> in_world(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) mat4_transform_point(&in_world[i], points[i], face_world);
  return in_world;
}

void XLeaf::ComputeWorldPoints(const SceneMatrix& face_world) {
  world_points.resize(points.size());
  world_normals.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    mat4_transform_point(&world_points[i], points[i], face_world);
    mat4_transform_direction(&world_normals[i], normals[i], face_world);
  }
}

double XLeaf::ComputeDepth(double* largest, double* smallest) {
  double depth = -1;
  double nearest = DBL_MAX;
  if (vertex_count() >= 3) {
    const SceneMatrix face_world = world();
    const ViewProjection* vp = owner->host()->Projection();
    ScenePoint eye{0, 0, 0};
    const ScenePoint view_origin{0, 0, 0};
    proj_view_to_model(vp, &view_origin, &eye);
    ScenePoint look_at{0, 0, 0};
    owner->host()->LookAtPoint(&look_at);
    for (const ScenePoint& p : points) {
      ScenePoint w;
      mat4_transform_point(&w, p, face_world);
      const double to_eye = vec3_distance(w, eye);
      if (to_eye > depth) depth = to_eye;
      const double to_target = vec3_distance(w, look_at);
      if (to_target < nearest) nearest = to_target;
    }
    sort_depth = depth;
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
  std::free(screen);
  return outline;
}

int XLeaf::DrawGdi(platform::Dc* dc) {
  if (vertex_count() < 3) return 0;
  scene::SceneHost* view = owner->host();
  const SceneMatrix face_world = world();
  ComputeWorldPoints(face_world);
  for (const ScenePoint& p : world_points) view->ExtendDrawingExtent(p);
  if (dc == nullptr) return 1;
  std::vector<ScreenPoint> outline = ScreenOutline(world_points);
  if (outline.empty()) return 0;

  ViewProjection* vp = view->Projection();
  const int trunk_colour = owner->owner->GetEffectiveColour();
  int fill = trunk_colour != 0 ? trunk_colour : colour;
  const int head_mode = owner->owner->head_record().draw_mode;
  vp->wire_mode = head_mode >= 1 ? head_mode : owner->record().draw_mode;
  const ScenePoint facing = world_normal();
  fill = rgb_scale(proj_face_shade(vp, &facing, nullptr), fill, nullptr);
  proj_draw_polygon(vp, outline.data(), static_cast<int>(outline.size()), dc, fill, owner->outline_pen);
  DrawFigureGdi(dc);

  for (std::size_t i = 0; i < world_points.size(); ++i) {
    const ScenePoint& from = world_points[i];
    const ScenePoint& n = world_normals[i];
    const ScenePoint tip{from.x + kNormalTick * n.x, from.y + kNormalTick * n.y, from.z + kNormalTick * n.z};
    proj_draw_segment(vp, dc, &from, &tip, kTickColour);
  }
  return 1;
}

bool XLeaf::HitTestScreen(std::int64_t packed_point) {
  if (vertex_count() < 3) return false;
  // Picking tests every face: its world points are not kept.
  std::vector<ScreenPoint> outline = ScreenOutline(WorldPoints());
  if (outline.empty()) return false;
  const ScreenPoint p{static_cast<std::int32_t>(packed_point & 0xFFFFFFFF),
                      static_cast<std::int32_t>(packed_point >> 32)};
  return point_in_polygon_int(p, outline.data(), static_cast<int>(outline.size())) != 0;
}

int XLeaf::GetWorldPlane(FacePlane* plane) {
  if (vertex_count() < 3) return 0;
  const std::vector<ScenePoint> in_world = WorldPoints();
  plane->point = in_world[0];
  poly_normal_area(in_world.data(), vertex_count(), &plane->normal, nullptr);
  return 1;
}
