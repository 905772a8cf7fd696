#pragma once
// One planar face of an item. The face lies in the xy plane of its own
// frame (normal along +z); its local matrix takes face coordinates to item
// coordinates. Faces are drawn with the view's software projection, sorted
// by depth and hit-tested on screen.

#include <cstdint>
#include <vector>

#include "common/geometry/scene_matrix.h"

class XLeaves;
namespace platform {
class Dc;
}

struct FacePlane {
  ScenePoint point;
  ScenePoint normal;
};

class XLeaf {
 public:
  XLeaf(XLeaves* owner, int face_number);
  virtual ~XLeaf() = default;
  XLeaf(const XLeaf&) = delete;
  XLeaf& operator=(const XLeaf&) = delete;

  // Empties the arrays and gives them room for n zeroed vertices.
  void AllocVertices(int n);
  void FreeVertices();
  // Copies n points (face frame) and their normals (the polygon normal for
  // every vertex when none are given); a colour >= 0 replaces the face's.
  // Nothing for no points or n <= 0.
  void SetVertices(const ScenePoint* points, int n, int colour, const ScenePoint* normals);

  // face world = local x item world, and its inverse.
  void RefreshWorldMatrix();
  // Largest eye distance of the world vertices (also kept as the sort
  // depth) and the least distance to the look-at point; -1 with fewer than
  // 3 vertices.
  double ComputeDepth(double* largest, double* smallest);
  // Brings world points and normals up to date and, with a device context,
  // paints the shaded face and its normal ticks. 1 drawn, 0 not.
  int DrawGdi(platform::Dc* dc);
  // Whether a packed screen point (x low, y high) lies inside the face's
  // projected outline.
  bool HitTestScreen(std::int64_t packed_point);
  // First world vertex and unit polygon normal; 0 with fewer than 3 vertices.
  int GetWorldPlane(FacePlane* plane);

  int vertex_count() const { return static_cast<int>(points.size()); }

  XLeaves* owner = nullptr;
  std::int32_t face_number = 0;
  double area = 0;
  std::int32_t colour = 0xFFFFFF;
  std::vector<ScenePoint> points;   // face frame
  std::vector<ScenePoint> normals;  // face frame
  std::vector<ScenePoint> world_points;
  std::vector<ScenePoint> world_normals;
  double sort_depth = -1;
  ScenePoint world_normal{1, 1, 1};
  SceneMatrix local;
  SceneMatrix inverse_local;
  SceneMatrix world;
  SceneMatrix inverse_world;
  std::int32_t texture_id = -1;
  std::int32_t paste_string_index = -1;
  std::int32_t first_record = -1;
  std::int32_t last_record = -1;

 private:
  // Projected and clipped outline of the world points; empty when nothing
  // remains on screen.
  std::vector<ScreenPoint> ScreenOutline();
  void ComputeWorldPoints();
};
