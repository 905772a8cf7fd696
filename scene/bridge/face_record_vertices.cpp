#include "scene/bridge/face_record_vertices.h"

#include <algorithm>

namespace {

void put(const ScenePoint& p, float* out) {
  out[0] = static_cast<float>(p.x);
  out[1] = static_cast<float>(p.y);
  out[2] = static_cast<float>(p.z);
}

// n points, with their normals and texture coordinates (u, v a point) when
// given; what is not given is zero, and every colour black, as in a
// primitive's vertex cleared before it is filled. Values known to be alike
// are written once.
void write(CO3duGLVertexFloats& out, int n, const ScenePoint* points, const ScenePoint* normals,
           const double* uv) {
  out.Resize(n);
  const auto count = static_cast<std::size_t>(out.Count());
  for (std::size_t i = 0; i < count; ++i) put(points[i], out.positions.data() + 3 * i);
  if (normals != nullptr) {
    for (std::size_t i = 0; i < count; ++i) put(normals[i], out.normals.data() + 3 * i);
    out.FindNormalsAlike();
  } else {
    std::fill(out.normals.begin(), out.normals.begin() + (count > 0 ? 3 : 0), 0.0f);
    out.normalsAlike = true;
  }
  if (uv != nullptr) {
    for (std::size_t i = 0; i < 2 * count; ++i) out.texCoords[i] = static_cast<float>(uv[i]);
    out.FindTexCoordsAlike();
  } else {
    std::fill(out.texCoords.begin(), out.texCoords.begin() + (count > 0 ? 2 : 0), 0.0f);
    out.texCoordsAlike = true;
  }
  if (count > 0) {
    std::fill(out.colours.begin(), out.colours.begin() + 3, 0.0f);
    out.colours[3] = 1.0f;
  }
  out.coloursAlike = true;
}

}  // namespace

void FaceRecordVertices::Gather(int set, CO3duGLVertexFloats& out) const {
  const int faces = faces_.count();
  if (set < faces) {
    const FaceRecord& face = faces_[set];
    const int n = face.point_count();
    const auto count = static_cast<std::size_t>(n);
    write(out, n, face.points.data(), face.normals.size() >= count ? face.normals.data() : nullptr,
          face.texture_coords.size() >= 2 * count ? face.texture_coords.data() : nullptr);
    return;
  }
  const StrokeList& list = strokes_.list(set - faces);
  write(out, std::max(std::min(list.point_count, list.point_capacity()), 0), list.points.data(), nullptr, nullptr);
}
