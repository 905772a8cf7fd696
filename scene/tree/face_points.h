#pragma once
// The points of a face (face frame) as its callers read them. The item's
// pool keeps x and y only for a face whose points all lie exactly on z = 0
// (+0.0), which holds for nearly every face; other faces keep x, y and z.

#include <cstddef>
#include <vector>

#include "common/geometry/scene_point.h"
#include "scene/tree/face_vertex_iterator.h"

class FacePoints {
 public:
  FacePoints() = default;
  FacePoints(const double* coordinates, int count, bool with_z)
      : coordinates_(coordinates), count_(count), stride_(with_z ? 3 : 2) {}

  ScenePoint operator[](std::size_t i) const {
    const double* c = coordinates_ + i * stride_;
    return ScenePoint{c[0], c[1], stride_ == 3 ? c[2] : 0.0};
  }
  std::size_t size() const { return static_cast<std::size_t>(count_); }
  bool empty() const { return count_ == 0; }
  std::vector<ScenePoint> ToVector() const { return {begin(), end()}; }

  using Iterator = FaceVertexIterator<FacePoints>;
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  const double* coordinates_ = nullptr;
  int count_ = 0;
  std::size_t stride_ = 2;
};
