#pragma once
// Point tests against the rings of a plane region, tolerance 1e-5.
// Internal to the library.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/shape/ofu_geometry.h"

// Winding test of p against the closed ring: 0 outside, 1 inside, 2 on an
// edge, 3 at a vertex.
int O3duRingTest(const COfuArray<OfuVector2>& ring, const OfuVector2& p);

// 1 when p lies in the outer ring (its outline included) and in no hole (a
// hole's outline counts as the hole); else 0.
int O3duRegionTest(const COfuHolePolygon2D& region, const OfuVector2& p);
