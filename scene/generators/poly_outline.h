#pragma once
// The outline of a poly item read from its poldat text: points in the xy
// plane brought to counter-clockwise order, with their vertex normals,
// texture coordinates and the extra items kept for the text's normal form.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry/scene_point.h"

struct PolyOutline {
  std::vector<ScenePoint> points;   // z 0
  std::vector<ScenePoint> normals;  // one per point; (0, 0, 1) when none were given
  std::vector<double> uv;           // u, v per point when given, else empty
  int uv_pairs_read = 0;
  bool normals_given = false;  // the text gave one normal per point
  std::vector<std::vector<ScenePoint>> extras;
};

// Outline points read at most: enough for any converted zpoly.
inline constexpr std::size_t kPolyMostPoints = 4000;
inline constexpr std::size_t kPolyMostExtras = 16;
inline constexpr std::size_t kPolyMostExtraPoints = 128;

// None when the text has fewer than three usable points.
std::optional<PolyOutline> read_poly_outline(std::string_view poldat);

// The outline written back in normal form (CAD figures brought in keep it).
std::string poly_normal_form(const PolyOutline& outline);
