#pragma once
// Vector and matrix functions shared by the converters, the cameras, the
// plane cut and the drawing code. Angles are radians; lengths below 1e-5
// count as zero. Functions answer 1 on success and 0 on the degenerate
// cases named, and change only their outputs.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

KOBU3D_API void CrossOfuVector3(OfuVector3& out, const OfuVector3& a, const OfuVector3& b);
// out = a × b normalised; 0 when the product is shorter than 1e-5 (out then
// holds the product).
KOBU3D_API int UnitCrossOfuVector3(const OfuVector3& a, const OfuVector3& b, OfuVector3& out);
KOBU3D_API void SubtractOfuVector3(OfuVector3& out, const OfuVector3& a, const OfuVector3& b);
// Divides the three by their length; 0 (unchanged) below 1e-5.
KOBU3D_API int NormalizeXYZ(double& x, double& y, double& z);

// Unit Newell normal of the first n points (a counter-clockwise ring seen
// from +z gives +z). 0 when n < 2 or the sum is shorter than 1e-5 (out then
// holds the sum). n is bounded by the array's size.
KOBU3D_API int CalcArrayNormal(const COfuArray<OfuVector3>& points, int n, OfuVector3& out);
// The same for n points at a pointer; 0 without touching out when the
// pointer is null or n < 2.
KOBU3D_API int CalcPointsNormal(int n, const OfuVector3* points, OfuVector3& out);
// The mean of the points; (0, 0, 0) for an empty array.
KOBU3D_API void CalcCentroid(OfuVector3& out, const COfuArray<OfuVector3>& points);

// Elevation asin(z / |v|) and azimuth in radians. Answers 0 for a vector
// shorter than 1e-5 (outputs untouched), 2 for one along the z axis
// (azimuth 0), else 1.
KOBU3D_API int GetPolarAngles(const OfuVector3& v, double& elevation, double& azimuth);

// The frame that moves origin to (0, 0, 0) and turns normal onto +z; 0 when
// the normal is shorter than 1e-5.
KOBU3D_API int MakePlaneFrame(const OfuVector3& normal, const OfuVector3& origin, OfuMatrix4x4& out);
// As MakePlaneFrame, then turned about z so that xDirection, laid into the
// plane, points along +x.
KOBU3D_API int MakePlaneFrameWithX(const OfuVector3& normal, const OfuVector3& origin, const OfuVector3& xDirection,
                                   OfuMatrix4x4& out);

// Where the line meets the plane; 0 when it is parallel within the
// tolerance or the plane has no usable normal.
KOBU3D_API int IntersectLinePlane(const OfuPlane& plane, const OfuLine& line, OfuVector3& out, double tolerance);

// Makes the polygon run counter-clockwise about the normal (a zero normal
// becomes the polygon's own); the first point stays. Answers 1 when it
// reversed the points. The normal is overwritten with the Newell normal of
// the polygon laid into its plane frame.
KOBU3D_API int OrientPolygon(COfuArray<OfuVector3>& points, OfuVector3& normal);

// The plane through point with the given normal, normalised unless the
// normal is shorter than 1e-5.
KOBU3D_API OfuPlane MakeOfuPlane(const OfuVector3& normal, const OfuVector3& point);
