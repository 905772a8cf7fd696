#pragma once
// Where an upload reads its sets' vertices: a primitive's vertex lists, or
// an owner that holds its vertices in a form of its own and writes their
// floats straight, the primitive then carrying only the rest of each set
// (type, material, texture, line width, indices). A vertex is then not
// copied into a primitive only to be read out of it again.

#include <cstddef>
#include <vector>

// A set's vertex values as the floats its entity keeps, converted as
// gl_vertex_floats.h converts a primitive's vertex.
struct CO3duGLVertexFloats {
  std::vector<float> positions;  // 3 a vertex
  std::vector<float> normals;    // 3 a vertex
  std::vector<float> colours;    // 4 a vertex
  std::vector<float> texCoords;  // 2 a vertex

  int Count() const { return static_cast<int>(positions.size() / 3); }
  // Room for n vertices, their values left for the writer.
  void Resize(int n) {
    const auto count = static_cast<std::size_t>(n > 0 ? n : 0);
    positions.resize(3 * count);
    normals.resize(3 * count);
    colours.resize(4 * count);
    texCoords.resize(2 * count);
  }
};

class CO3duGLVertexSource {
 public:
  virtual ~CO3duGLVertexSource() = default;
  // The vertices of set `set` of the primitive uploaded, every value written.
  virtual void Gather(int set, CO3duGLVertexFloats& out) const = 0;
};
