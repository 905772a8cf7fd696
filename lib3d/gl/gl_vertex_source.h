#pragma once
// Where an upload reads its sets' vertices: a primitive's vertex lists, or
// an owner that holds its vertices in a form of its own and writes their
// floats straight, the primitive then carrying only the rest of each set
// (type, material, texture, line width, indices). A vertex is then not
// copied into a primitive only to be read out of it again.

#include <cstddef>
#include <cstring>
#include <vector>

// A set's vertex values as the floats its entity keeps, converted as
// gl_vertex_floats.h converts a primitive's vertex.
struct CO3duGLVertexFloats {
  std::vector<float> positions;  // 3 a vertex
  std::vector<float> normals;    // 3 a vertex
  std::vector<float> colours;    // 4 a vertex
  std::vector<float> texCoords;  // 2 a vertex
  // Whether every vertex has the first one's normal, colour, texture
  // coordinate: such values are held once, and only the first is read.
  // Worked out once by the writer (FindAlike, or known from its source).
  bool normalsAlike = true;
  bool coloursAlike = true;
  bool texCoordsAlike = true;

  int Count() const { return static_cast<int>(positions.size() / 3); }
  // Room for n vertices, their values left for the writer.
  void Resize(int n) {
    const auto count = static_cast<std::size_t>(n > 0 ? n : 0);
    positions.resize(3 * count);
    normals.resize(3 * count);
    colours.resize(4 * count);
    texCoords.resize(2 * count);
  }
  // Whether n vertices' values (K floats each) are all the first one's.
  template <int K>
  static bool Alike(const float* values, int n) {
    for (int v = 1; v < n; ++v) {
      if (std::memcmp(values + K * v, values, K * sizeof(float)) != 0) return false;
    }
    return true;
  }
  void FindNormalsAlike() { normalsAlike = Alike<3>(normals.data(), Count()); }
  void FindColoursAlike() { coloursAlike = Alike<4>(colours.data(), Count()); }
  void FindTexCoordsAlike() { texCoordsAlike = Alike<2>(texCoords.data(), Count()); }
};

class CO3duGLVertexSource {
 public:
  virtual ~CO3duGLVertexSource() = default;
  // The vertices of set `set` of the primitive uploaded: every position,
  // and every normal, colour and texture coordinate but where its part is
  // alike, whose first value is enough.
  virtual void Gather(int set, CO3duGLVertexFloats& out) const = 0;
};
