// Smooth shading across received polygons: vertices of different poly
// items that meet at one place and face nearly the same way share their
// averaged normal, which is stored back in each item's outline text.
#include <cmath>
#include <string>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/small_geometry.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "scene/tree/finite_item.h"
#include "scene/tree/xleaf.h"
#include "scene/generators/face_numbers.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr double kSamePlace = 0.01;
constexpr double kSimilarFacing = 0.5;
constexpr int kMostCorners = 4;  // triangles and quads take part

struct VertexRef {
  int item, face, vertex;
  ScenePoint world_normal;  // before any smoothing
};

struct VertexGroup {
  ScenePoint position;
  std::vector<VertexRef> refs;
};

// An item that is not finite is refused after the smoothing; it must not
// spoil its neighbours' normals before.
bool TakesPart(XLeaves& item) {
  const int kind = item.record().kind;
  return (kind == kObjectPoly || kind == kObjectHpoly) && item_is_finite(item);
}

bool FaceTakesPart(const XLeaf& face) {
  return face.face_number == face_numbers::kTop && face.vertex_count() > 0 && face.vertex_count() <= kMostCorners;
}

bool SamePlace(const ScenePoint& a, const ScenePoint& b) {
  return std::fabs(a.x - b.x) < kSamePlace && std::fabs(a.y - b.y) < kSamePlace && std::fabs(a.z - b.z) < kSamePlace;
}

VertexGroup& GroupAt(std::vector<VertexGroup>& groups, const ScenePoint& position) {
  for (VertexGroup& group : groups)
    if (SamePlace(group.position, position)) return group;
  groups.push_back(VertexGroup{position, {}});
  return groups.back();
}

void AppendNumber(std::string& text, double value) {
  char buffer[64];
  text.append(num_to_text_snapped(value, buffer)).append(";");
}

// The outline and its normals in the item's frame, the form the poly
// generator reads back.
std::string OutlineText(const XLeaf& face) {
  std::string points, normals;
  const SceneMatrix local = face.local();
  const FaceNormals face_normals = face.normals();
  for (int v = 0; v < face.vertex_count(); ++v) {
    ScenePoint at{0, 0, 0}, normal{0, 0, 0};
    mat4_transform_point(&at, face.points()[static_cast<std::size_t>(v)], local);
    mat4_transform_direction(&normal, face_normals[static_cast<std::size_t>(v)], local);
    AppendNumber(points, at.x);
    AppendNumber(points, at.y);
    AppendNumber(normals, normal.x);
    AppendNumber(normals, normal.y);
    AppendNumber(normals, normal.z);
  }
  // The reader takes the normals only when text follows their closing bar;
  // a lone number there gives no texture pair, so none is imposed.
  return points + "|" + normals + "|0";
}

}  // namespace

void XView::SmoothCadNormals(XTrunk* trunk) {
  if (trunk == nullptr) return;
  std::vector<VertexGroup> groups;
  for (int i = 1; i < trunk->item_count(); ++i) {
    XLeaves* item = trunk->item(i);
    if (item == nullptr || !TakesPart(*item)) continue;
    for (int f = 0; f < item->face_count(); ++f) {
      XLeaf* face = item->face(f);
      if (!FaceTakesPart(*face)) continue;
      const SceneMatrix world = face->world();
      const FacePoints points = face->points();
      const FaceNormals normals = face->normals();
      for (int v = 0; v < face->vertex_count(); ++v) {
        const auto at = static_cast<std::size_t>(v);
        ScenePoint position{0, 0, 0};
        VertexRef ref{i, f, v, {0, 0, 0}};
        mat4_transform_point(&position, points[at], world);
        mat4_transform_direction(&ref.world_normal, normals[at], world);
        GroupAt(groups, position).refs.push_back(ref);
      }
    }
  }
  std::vector<bool> touched(static_cast<std::size_t>(trunk->item_count()), false);
  for (const VertexGroup& group : groups) {
    std::vector<bool> done(static_cast<std::size_t>(trunk->item_count()), false);
    for (const VertexRef& own : group.refs) {
      if (done[static_cast<std::size_t>(own.item)]) continue;
      done[static_cast<std::size_t>(own.item)] = true;
      const ScenePoint mine = own.world_normal;
      ScenePoint sum = mine;
      int count = 1;
      for (const VertexRef& other : group.refs) {
        if (other.item == own.item) continue;
        const ScenePoint theirs = other.world_normal;
        if (vec3_dot(theirs, mine) < kSimilarFacing) continue;
        sum = {sum.x + theirs.x, sum.y + theirs.y, sum.z + theirs.z};
        ++count;
      }
      const ScenePoint mean{sum.x / count, sum.y / count, sum.z / count};
      XLeaf* face = trunk->item(own.item)->face(own.face);
      ScenePoint in_face{0, 0, 0};
      mat4_transform_direction(&in_face, mean, face->inverse_world());
      face->SetNormal(own.vertex, in_face);
      touched[static_cast<std::size_t>(own.item)] = true;
    }
  }
  for (int i = 1; i < trunk->item_count(); ++i) {
    if (!touched[static_cast<std::size_t>(i)]) continue;
    XLeaves* item = trunk->item(i);
    COBJECTA& record = item->record();
    record.normals_mode = 2;
    int qualifying = 0;
    const XLeaf* first = nullptr;
    for (int f = 0; f < item->face_count(); ++f) {
      if (item->face(f)->face_number != face_numbers::kTop) continue;
      ++qualifying;
      if (first == nullptr && FaceTakesPart(*item->face(f))) first = item->face(f);
    }
    // An outline split into several faces is kept as it was read: one face
    // alone would lose its other corners.
    if (record.kind == kObjectPoly && first != nullptr && qualifying == 1)
      record.poldat = str_set(record.poldat, OutlineText(*first).c_str());
  }
  for (int i = 1; i < trunk->item_count(); ++i) {
    XLeaves* item = trunk->item(i);
    item->Build(nullptr);
    item->UpdateWorldMatrix();
  }
}
