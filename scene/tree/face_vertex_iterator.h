#pragma once
// Walks a face's vertex view (points or normals) by index; the view hands
// out each vertex by value, as the pools keep them in several layouts.

#include <cstddef>
#include <iterator>

#include "common/geometry/scene_point.h"

template <class View>
class FaceVertexIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = ScenePoint;
  using difference_type = std::ptrdiff_t;
  using pointer = const ScenePoint*;
  using reference = ScenePoint;

  FaceVertexIterator(const View* view, std::size_t at) : view_(view), at_(at) {}
  ScenePoint operator*() const { return (*view_)[at_]; }
  FaceVertexIterator& operator++() {
    ++at_;
    return *this;
  }
  FaceVertexIterator operator++(int) {
    FaceVertexIterator was = *this;
    ++at_;
    return was;
  }
  bool operator==(const FaceVertexIterator& other) const { return at_ == other.at_; }

 private:
  const View* view_;
  std::size_t at_;
};
