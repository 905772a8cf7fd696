#pragma once
// The vertex normals of a face as its callers read them: the face's own
// when it has some, else its polygon normal at every vertex (flat faces
// keep no normals).

#include <cstddef>

#include "common/geometry/scene_point.h"
#include "scene/tree/face_vertex_iterator.h"

class FaceNormals {
 public:
  FaceNormals(const ScenePoint* own, int count) : own_(own), count_(count) {}
  FaceNormals(const ScenePoint& flat, int count) : flat_(flat), count_(count) {}

  ScenePoint operator[](std::size_t i) const { return own_ != nullptr ? own_[i] : flat_; }
  std::size_t size() const { return static_cast<std::size_t>(count_); }

  using Iterator = FaceVertexIterator<FaceNormals>;
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size()); }

 private:
  const ScenePoint* own_ = nullptr;
  ScenePoint flat_{0, 0, 0};
  int count_ = 0;
};
