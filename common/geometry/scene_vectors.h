#pragma once
// Vectors of the scene: cross products, distances, unit directions, polar
// and spherical forms.

#include "common/geometry/scene_point.h"

// out = b x a (note: the reverse of vec3_cross_product); out may alias.
ScenePoint* vec3_cross(const ScenePoint& a, ScenePoint* out, const ScenePoint& b);
double vec3_distance(const ScenePoint& p, const ScenePoint& q);
// True when no coordinate is an infinity or NaN.
bool vec3_is_finite(const ScenePoint& p);
// Length of (a, b, c); writes the unit components (zeros below 1e-12) to
// the outputs that are given.
double vec3_unit_components(double a, double b, double c, double* out_x, double* out_y, double* out_z);
double vec3_normalize_to(const ScenePoint& v, ScenePoint* out);
// Distance from -> to; the unit direction into out when given.
double vec3_direction_to(const ScenePoint& from, const ScenePoint& to, ScenePoint* out);
// As vec3_direction_to; a null point counts as the origin.
double vec3_direction_length(const ScenePoint* p1, const ScenePoint* p2, ScenePoint* out);
// Polar values of to - from: polar = (length, elevation, azimuth) in
// degrees; unit direction too. Both outputs may be null. Returns the length.
double vec3_polar_to(const ScenePoint& from, const ScenePoint& to, ScenePoint* polar, ScenePoint* unit);
// origin + polar (distance, elevation, azimuth in degrees).
void vec3_polar_offset(const ScenePoint& origin, const ScenePoint& polar, ScenePoint* out);
void vec3_from_angles(double azimuth, double elevation, ScenePoint* out);
// Radians; the elevation is atan2(-c, horizontal), positive for negative c.
void vec3_to_spherical(double a, double b, double c, double* azimuth, double* elevation, double* length);
// Turns (a, b) by degrees; writes its unit components, (1, 0) below 1e-12;
// returns its length.
double vec2_rotate_unit(double a, double b, double* out_x, double* out_y, double degrees);
// cross = a*d - b*c, dot = a*c + b*d; either output may be null.
void vec2_cross_dot(double a, double b, double c, double d, double* cross, double* dot);
