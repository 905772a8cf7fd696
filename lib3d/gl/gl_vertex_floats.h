#pragma once
// K floats a vertex (a normal, a colour, a texture coordinate), held once
// when every vertex has the same: flat faces share one normal, and most
// sets one colour and one texture coordinate, so that a face keeps no
// array of copies.

#include <cstring>
#include <memory>
#include <new>

template <int K>
class CO3duGLVertexFloats {
 public:
  // Vertices with a value.
  int GetVertices() const { return m_vertices; }
  bool Holds(int vertices) const { return m_vertices >= vertices; }
  bool Uniform() const { return m_many == nullptr; }
  // Vertex v's values (v below GetVertices).
  const float* At(int v) const { return Uniform() ? m_one : m_many.get() + K * v; }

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
      m_many.reset();
      std::memcpy(m_one, first, sizeof first);
      m_vertices = n;
      return changed;
    }
    bool changed = m_vertices != n || Uniform();
    if (changed) m_many.reset(new (std::nothrow) float[static_cast<std::size_t>(K) * static_cast<std::size_t>(n)]);
    if (m_many == nullptr) {
      m_vertices = 0;
      return true;
    }
    m_vertices = n;
    float* out = m_many.get();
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
    for (int v = 0; v < m_vertices; ++v) change(m_many.get() + K * v);
  }

  void Clear() {
    m_many.reset();
    m_vertices = 0;
  }

 private:
  std::unique_ptr<float[]> m_many;  // K a vertex, null when uniform
  float m_one[K] = {};
  int m_vertices = 0;
};
