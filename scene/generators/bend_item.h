#pragma once
// The bend item of a cylinder's poldat text: "magari;R;A;N;" among the
// "|"-separated items bends the tube along an arc of radius R through A
// degrees, in sections of 360/N degrees.

#include <optional>
#include <string_view>

struct BendItem {
  double radius;
  double angle;  // degrees
  int sections;  // at least 1
};

// The first usable bend item; none when there is none, or when its radius
// or angle is not above 0 or not finite, or it has fewer than 2 divisions
// per turn.
std::optional<BendItem> find_bend_item(std::string_view poldat);
