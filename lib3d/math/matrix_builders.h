#pragma once
// Elementary matrices and point transforms used inside the library's
// mathematics (inline, not part of the exported interface).

#include "lib3d/core/ofu_records.h"

#include <initializer_list>

inline OfuMatrix4x4 OfuRotationX(double radians) {
  OfuMatrix4x4 r;
  r.SetRotationX(radians);
  return r;
}

inline OfuMatrix4x4 OfuRotationY(double radians) {
  OfuMatrix4x4 r;
  r.SetRotationY(radians);
  return r;
}

inline OfuMatrix4x4 OfuRotationZ(double radians) {
  OfuMatrix4x4 r;
  r.SetRotationZ(radians);
  return r;
}

inline OfuMatrix4x4 OfuTranslation(double x, double y, double z) {
  OfuMatrix4x4 t;
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  return t;
}

// The product of the matrices in order (the first acts first).
inline OfuMatrix4x4 OfuChain(std::initializer_list<OfuMatrix4x4> matrices) {
  OfuMatrix4x4 result;
  for (const OfuMatrix4x4& m : matrices) result.Multiply(m);
  return result;
}

inline OfuVector3 OfuTransformed(OfuVector3 v, const OfuMatrix4x4& m) {
  m.TransformPoint(v);
  return v;
}
