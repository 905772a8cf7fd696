#pragma once
// A batch of plain shapes (gl_batches.h): its members, and what its buffer
// object holds and draws.

#include "lib3d/core/ofu_records.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

class CO3duGLEntity;

// The members' sets that draw alike (mode, width, material, colours), in
// one glDrawRangeElements: indices first .. first + count - 1
// name vertices start .. end.
struct CO3duGLBatchRange {
  OfuColorValue material[4];  // diffuse, ambient, specular, emissive
  float power = 0;
  float lineWidth = 1;
  GLenum mode = GL_TRIANGLES;
  bool coloured = false;
  std::int32_t first = 0;
  std::int32_t count = 0;
  std::int32_t start = 0;
  std::int32_t end = 0;
};

struct CO3duGLBatch {
  std::vector<CO3duGLEntity*> members;
  std::int64_t vertices = 0;  // of the members' sets, to bound the batch
  std::int32_t seen = 0;      // members met in the present frame
  bool stale = true;          // the buffer no longer shows the members
  std::uint32_t buffer = 0;
  std::uint64_t group = 0;
  std::vector<CO3duGLBatchRange> ranges;
  std::int64_t colorsAt = -1;  // byte offset of the vertex colours, -1 none
  std::int64_t indicesAt = 0;  // byte offset of the indices
  GLenum indexType = GL_UNSIGNED_SHORT;
};
