#pragma once
// A primitive vertex's values as the floats an entity keeps of them.
// Uploading a set and making its dropped floats again both convert them
// here, so the two agree bit for bit.

#include "lib3d/core/ofu_records.h"

namespace gl_vertex_floats {

inline void put(const OfuVector3& v, float* out) {
  out[0] = static_cast<float>(v.x);
  out[1] = static_cast<float>(v.y);
  out[2] = static_cast<float>(v.z);
}

inline void position(const _R3idVertex& v, float* out) { put(v.position, out); }
inline void normal(const _R3idVertex& v, float* out) { put(v.normal, out); }

// Vertex alphas are not used: only the material's diffuse alpha makes a
// set transparent.
inline void colour(const _R3idVertex& v, float* out) {
  out[0] = v.color.r;
  out[1] = v.color.g;
  out[2] = v.color.b;
  out[3] = 1.0f;
}

inline void tex_coord(const _R3idVertex& v, float* out) {
  out[0] = static_cast<float>(v.texture.x);
  out[1] = static_cast<float>(v.texture.y);
}

}  // namespace gl_vertex_floats
