#pragma once
// One planar face of an item. The face lies in the xy plane of its own
// frame (normal along +z); its local matrix takes face coordinates to item
// coordinates. Faces are drawn with the view's software projection, sorted
// by depth and hit-tested on screen. A model holds hundreds of thousands of
// faces, so what follows from the item's world matrix is worked out when
// asked for, and world points are kept only for faces that were drawn.

#include <cstdint>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "scene/tree/figure_segment.h"

class XLeaves;
struct kobufig_context;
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
  XLeaf(XLeaf&&) noexcept = default;
  XLeaf& operator=(const XLeaf&) = delete;

  // Empties the arrays and gives the face-frame ones room for n vertices.
  void AllocVertices(int n);
  void FreeVertices();
  // Copies n points (face frame) and their normals (the polygon normal for
  // every vertex when none are given); a colour >= 0 replaces the face's.
  // Nothing for no points or n <= 0.
  void SetVertices(const ScenePoint* points, int n, int colour, const ScenePoint* normals);

  // face world = local x item world, and its inverse.
  SceneMatrix world() const;
  SceneMatrix inverse_world() const;
  // The image of (0, 0, 1) less that of the origin under the face world.
  ScenePoint world_normal() const;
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

  // --- Figures drawn on the face (scene/figures/) ---
  // Appends the figure segment a-b (figure units) turned into the face
  // frame with the figure's origin and scales; the new count.
  int AddFigureSegment(const kobufig_context* figure, const ScenePoint& a, const ScenePoint& b, int segment_colour);
  void FreeFigureSegments();
  // Reads a figure file (".MPW", ".MPP", ".DXF", resolved against the model
  // folder) into the face's segments: its visible lines and single-byte
  // texts. The segment count; 0 for no name or an unreadable file.
  int LoadFigure(const char* file_name);
  // Appends the stroke points of the text element at `element` (z 10.0,
  // figure units, point pairs are segments). A damaged element adds none.
  static void AddFigureText(kobufig_context* figure, int element, std::vector<ScenePoint>& points);
  // Draws the segments through the view's projection in the first
  // segment's colour; 0 (nothing drawn) with fewer than three segments.
  int DrawFigureGdi(platform::Dc* dc);
  int figure_segment_count() const { return static_cast<int>(figure_segments.size()); }

  int vertex_count() const { return static_cast<int>(points.size()); }

  XLeaves* owner = nullptr;
  std::int32_t face_number = 0;
  double area = 0;
  std::int32_t colour = 0xFFFFFF;
  std::vector<ScenePoint> points;   // face frame
  std::vector<ScenePoint> normals;  // face frame
  std::vector<ScenePoint> world_points;   // of the last drawing, empty before
  std::vector<ScenePoint> world_normals;  // of the last drawing, empty before
  double sort_depth = -1;
  SceneMatrix local;
  SceneMatrix inverse_local;
  std::int32_t texture_id = -1;
  std::int32_t paste_string_index = -1;
  std::int32_t first_record = -1;
  std::int32_t last_record = -1;
  std::vector<FigureSegment> figure_segments;  // face frame

 private:
  // Projected and clipped outline of points in world coordinates; empty
  // when nothing remains on screen.
  std::vector<ScreenPoint> ScreenOutline(const std::vector<ScenePoint>& in_world) const;
  std::vector<ScenePoint> WorldPoints() const;
  // Fills the kept world points and normals.
  void ComputeWorldPoints(const SceneMatrix& face_world);
};
