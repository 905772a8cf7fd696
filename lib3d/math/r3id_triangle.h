#pragma once
// Point in triangle, triangle normal and the angle between two vectors.

#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

// Bit mask of the barycentric coordinates (rows of m applied to (1, x, y))
// that lie below -tolerance: 4 for row 0, 2 for row 1, 1 for row 2.
KOBU3D_API int R3idBarycentricOutside(double x, double y, const OfuMatrix3x3& m, double tolerance);

// 0 when p lies in the triangle a, b, c or within the tolerance (in
// barycentric terms) of its border; else bit 4 for the side opposite a, 2
// opposite b, 1 opposite c; 7 for a degenerate triangle. Only x and y are
// read.
KOBU3D_API int R3idPointInTriangle2D(const OfuVector2& p, const OfuVector2& a, const OfuVector2& b,
                                     const OfuVector2& c, double tolerance);
KOBU3D_API int R3idPointInTriangle2D(const OfuVector3& p, const OfuVector3& a, const OfuVector3& b,
                                     const OfuVector3& c, double tolerance);

// out = (c - b) × (a - b) normalised; 0 when shorter than 1e-5 (out then
// holds the product).
KOBU3D_API int R3idTriangleNormal(const OfuVector3& a, const OfuVector3& b, const OfuVector3& c, OfuVector3& out);

// Angle in radians; 0 when either vector is zero.
KOBU3D_API double R3idVectorAngle(const OfuVector3& u, const OfuVector3& v);
