#pragma once
// View and perspective matrices of the cameras (row vectors, Z-up world).

#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

// The view of an eye at `from` looking at `to` (the viewer at the origin
// looking along -z, world +Z up on the screen), then every point moved by
// +shift along z. Undefined when from and to coincide.
KOBU3D_API void R3idLookAtMatrix(const OfuVector3& from, const OfuVector3& to, double shift, OfuMatrix4x4& out);

// The view matrix, z negated, then a projection that brings x and y to ±1
// at the edges of the vertical field of view (degrees) and z' to
// (z' - shift) / z'. Shift must not be 0.
KOBU3D_API void R3idPerspectiveMatrix(const OfuVector3& eye, const OfuVector3& target, double shift,
                                      double fieldOfView, OfuMatrix4x4& out);

class KOBU3D_API CO3duMathMatrix {
 public:
  CO3duMathMatrix() = default;
  CO3duMathMatrix(const CO3duMathMatrix&) = default;
  CO3duMathMatrix& operator=(const CO3duMathMatrix&) = default;
  virtual ~CO3duMathMatrix();

  static void GetToViewMatrix(const _R3idCamera& camera, double shift, OfuMatrix4x4& out);
  static void GetPerspectiveMatrix(const _R3idCamera& camera, double shift, OfuMatrix4x4& out);
};
