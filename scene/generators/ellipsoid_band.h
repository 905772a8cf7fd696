#pragma once
// A band of an ellipsoid cut into faces: the surface shared by the ball,
// the dome (hankyuu) and the domed ends of the cone and cylinder
// generators. Build one through XLeaves::MakeEllipsoidSegment (sizes and
// angles as the item line gives them) or fill an EllipsoidBand for
// XLeaves::TessellateSphere directly.
//
// Angles are degrees. Latitudes run from the top pole (0) over the equator
// (90) to the bottom pole (180); longitudes counter-clockwise from +x seen
// from +z. Faces: the outer surface face base + segment index, the inner
// surface 6000 + segment index; flat cut faces 1000 (bottom), 2000 (top),
// 3000 (start meridian), 4000 (end meridian), and across a wall those
// numbers plus the segment (1000, 2000) or band (3000, 4000) index.

#include <cstdint>

// Shell modes.
inline constexpr int kShellOuter = 1;
inline constexpr int kShellInner = 2;
inline constexpr int kShellWalled = 3;

// Cut flags: which flat faces close a partial band.
inline constexpr int kCutBottom = 1;
inline constexpr int kCutTop = 2;
inline constexpr int kCutStart = 4;
inline constexpr int kCutEnd = 8;

struct EllipsoidBand {
  // Half sizes; y and z of 0 or less take x; x of 0 or less builds nothing.
  double radius_x = 0;
  double radius_y = 0;
  double radius_z = 0;
  double centre_x = 0;
  double centre_y = 0;
  double centre_z = 0;
  std::int32_t divisions = 24;       // of the full circle, 3-144
  std::int32_t band_divisions = 12;  // of the half meridian: divisions / 2
  // Band limits; phi0 < 0, phi0 >= 180 or phi1 <= phi0 mean 0-180.
  double latitude0 = 0;
  double latitude1 = 180;
  // Sweep limits; longitude1 <= longitude0 means 0-360.
  double longitude0 = 0;
  double longitude1 = 360;
  std::int32_t shell_mode = kShellOuter;
  double thickness2 = 0;  // taken off the z radius for the inner surface
  double thickness1 = 0;  // taken off the x and y radii
  std::int32_t cut_flags = 0;
  std::int32_t thickness_flag = 0;  // 0 forces the outer surface alone
  std::int32_t face_base = 5000;
};

// The shell mode a wall thickness asks for: 3 (both surfaces and the wall)
// from 0 up, 2 (inner surface) from -1.5 below 0, 1 (outer) further down.
int shell_mode_for_thickness(double thickness1);
