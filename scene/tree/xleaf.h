#pragma once
// One planar face of an item. The face lies in the xy plane of its own
// frame (normal along +z); its local matrix takes face coordinates to item
// coordinates. Faces are drawn with the view's software projection, sorted
// by depth and hit-tested on screen. A model holds millions of faces, so a
// face keeps little of its own: its points and normals lie in its item's
// vertex pools (a flat face keeps no normals, a face on z = 0 no z), what
// follows from the matrices (inverse frame, world points) is worked out when asked for, and
// figure segments, texture and paste entry sit in a block of their own only
// on faces that have some.

#include <cstdint>
#include <memory>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "scene/tree/face_normals.h"
#include "scene/tree/face_points.h"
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
  XLeaf(const XLeaf&) = delete;
  XLeaf(XLeaf&&) noexcept = default;
  XLeaf& operator=(const XLeaf&) = delete;
  XLeaf& operator=(XLeaf&&) noexcept = default;

  // Copies n points (face frame) and their normals (the polygon normal for
  // every vertex when none are given); a colour >= 0 replaces the face's.
  // Nothing for no points, n <= 0 or a face of no item.
  void SetVertices(const ScenePoint* points, int n, int colour, const ScenePoint* normals);
  void FreeVertices();

  int vertex_count() const { return vertex_count_; }
  // Of the outline in the face frame.
  double area() const;
  // Face frame; valid until a face of the item changes its vertices.
  FacePoints points() const;
  FaceNormals normals() const;
  // Gives a flat face normals of its own first.
  void SetNormal(int vertex, const ScenePoint& normal);

  // Face frame to item: a turn and a shift (the last column 0 0 0 1, so
  // only the first three columns are kept).
  SceneMatrix local() const;
  void set_local(const SceneMatrix& m);
  // face world = local x item world, and its inverse.
  SceneMatrix world() const;
  SceneMatrix inverse_world() const;
  // The inverse of local.
  SceneMatrix inverse_local() const;
  // The image of (0, 0, 1) less that of the origin under the face world.
  ScenePoint world_normal() const;
  // The points under the face world.
  std::vector<ScenePoint> WorldPoints() const;
  // Largest eye distance of the world vertices and the least distance to
  // the look-at point; -1 with fewer than 3 vertices.
  double ComputeDepth(double* largest, double* smallest) const;
  // With a device context, paints the shaded face and its normal ticks;
  // either way widens the view's drawing extent. 1 drawn, 0 not.
  int DrawGdi(platform::Dc* dc);
  // Whether a packed screen point (x low, y high) lies inside the face's
  // projected outline.
  bool HitTestScreen(std::int64_t packed_point) const;
  // First world vertex and unit polygon normal; 0 with fewer than 3 vertices.
  int GetWorldPlane(FacePlane* plane) const;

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
  // Face frame; empty for the many faces without a figure.
  const std::vector<FigureSegment>& figure_segments() const;
  std::vector<FigureSegment>& figure_segments_to_change();
  int figure_segment_count() const { return static_cast<int>(figure_segments().size()); }

  // Most faces have neither texture nor paste entry: -1 (0 on a split face
  // without a texture) and -1, kept without a block of their own.
  int texture_id() const;
  void set_texture_id(int id);
  int paste_string_index() const;
  void set_paste_string_index(int index);

  XLeaves* owner = nullptr;
  std::int32_t face_number = 0;
  std::int32_t colour = 0xFFFFFF;
  std::int32_t first_record = -1;
  std::int32_t last_record = -1;

 private:
  friend class XLeaves;  // moves the ranges when the item's pool closes a gap

  // Projected and clipped outline of points in world coordinates; empty
  // when nothing remains on screen.
  std::vector<ScreenPoint> ScreenOutline(const std::vector<ScenePoint>& in_world) const;

  // What few faces have: a texture other than -1 or 0, a paste entry, figure
  // segments.
  struct Rare {
    std::int32_t texture_id = -1;
    std::int32_t paste_string_index = -1;
    std::vector<FigureSegment> figure_segments;
  };
  Rare& rare();

  double local_[12];  // rows of local, three columns each
  std::unique_ptr<Rare> rare_;
  // Ranges in the item's vertex pools (the point range in coordinates, two
  // or three a point); no normal range (-1) for a flat face.
  std::int32_t first_point_ = 0;
  std::int32_t first_normal_ = -1;
  std::int32_t vertex_count_ = 0;
  bool points_with_z_ = false;
  std::int8_t common_texture_id_ = -1;  // the texture without a rare block
};
