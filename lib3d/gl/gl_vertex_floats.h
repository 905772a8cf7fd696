#pragma once
// K floats a vertex (a normal, a colour, a texture coordinate), held once
// when every vertex has the same: flat faces share one normal, and most
// sets one colour and one texture coordinate, so that a face keeps no
// array of copies.

#include "lib3d/core/ofu_array.h"

#include <cstring>

template <int K>
class CO3duGLVertexFloats {
 public:
  // Vertices with a value.
  int GetVertices() const { return m_vertices; }
  bool Holds(int vertices) const { return m_vertices >= vertices; }
  bool Uniform() const { return m_many.GetSize() == 0; }
  // Vertex v's values (v below GetVertices).
  const float* At(int v) const { return Uniform() ? m_one : m_many.GetData() + K * v; }

  // Takes n vertices' values from get(i, float out[K]); true when what it
  // held changed. A failed allocation leaves no vertices.
  template <typename Get>
  bool Store(int n, Get get) {
    float first[K] = {};
    float value[K];
    if (n > 0) get(0, first);
    int i = 1;
    for (; i < n; ++i) {
      get(i, value);
      if (std::memcmp(value, first, sizeof value) != 0) break;
    }
    if (i >= n) {
      const bool changed = m_vertices != n || !Uniform() || std::memcmp(m_one, first, sizeof first) != 0;
      m_many.RemoveAll();
      std::memcpy(m_one, first, sizeof first);
      m_vertices = n;
      return changed;
    }
    bool changed = m_vertices != n || Uniform();
    m_many.SetSize(K * n);
    if (m_many.GetSize() != K * n) {
      m_many.RemoveAll();
      m_vertices = 0;
      return true;
    }
    m_vertices = n;
    float* out = m_many.GetData();
    for (int v = 0; v < n; ++v, out += K) {
      get(v, value);
      changed = changed || std::memcmp(out, value, sizeof value) != 0;
      std::memcpy(out, value, sizeof value);
    }
    return changed;
  }

  // Calls change(float* value) on every distinct value held.
  template <typename Change>
  void Transform(Change change) {
    if (Uniform()) {
      if (m_vertices > 0) change(m_one);
      return;
    }
    for (int v = 0; v < m_vertices; ++v) change(m_many.GetData() + K * v);
  }

  void Clear() {
    m_many.RemoveAll();
    m_vertices = 0;
  }

 private:
  COfuArray<float> m_many;  // K a vertex, empty when uniform
  float m_one[K] = {};
  int m_vertices = 0;
};
