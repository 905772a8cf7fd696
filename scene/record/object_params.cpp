// Numeric parameters of a record by index, with the change class each one
// reports to the item.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/record/cobjecta.h"

namespace {

// Works for const and mutable records alike.
template <class Numbers>
auto* placement_slot(Numbers& n, int index) {
  using Slot = decltype(&n.position[0]);
  switch ((index - 1) / 3) {
    case 0: return &n.position[(index - 1) % 3];
    case 1: return &n.rotation[(index - 1) % 3];
    case 2: return &n.base_position[(index - 1) % 3];
    case 3: return &n.base_rotation[(index - 1) % 3];
    default: return Slot{};
  }
}

template <class Colour>
auto* colour_slot(Colour& c, int index) {
  using Slot = decltype(&c.red);
  switch (index) {
    case 22: return &c.red;
    case 23: return &c.green;
    case 24: return &c.blue;
    case 25: return &c.ambient;
    case 26: return &c.diffuse;
    case 27: return &c.specular;
    default: return Slot{};
  }
}

// Shape parameters: readable, never set by index.
double shape_value(const ObjectNumbers& n, int index) {
  switch (index) {
    case 13: case 14: case 15: return n.sizes[index - 13];
    case 16: return n.wtop;
    case 17: return n.dtop;
    case 18: return n.div;
    case 19: return n.domebtm;
    default: return n.dometop;
  }
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Components hold 0-255: a value outside (from a file, a script or an
// action) takes the nearer end, so that it reads back as written; one that
// is no number counts as 0.
// The low byte of the integer part; values may be far outside the int
// range, so the part is reduced modulo 256 before conversion.
int low_byte(double value) {
  // A component within range (as every line read leaves it) is its own
  // whole part: no remainder to take.
  if (value >= 0 && value < 256) return static_cast<int>(value);
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::fmod(std::trunc(value), 256.0)) & 255;
}

double component_in_range(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 255.0); }

}  // namespace

void COBJECTA::RebuildPackedColour() {
  colour.rgb = low_byte(colour.red) | low_byte(colour.green) << 8 | low_byte(colour.blue) << 16;
}

void COBJECTA::HoldColourInRange() {
  colour.red = component_in_range(colour.red);
  colour.green = component_in_range(colour.green);
  colour.blue = component_in_range(colour.blue);
  RebuildPackedColour();
}

int COBJECTA::GetParamByIndex(int index, double* value) const {
  double v = 0;
  int change = 0;
  if (index >= 1 && index <= 12) {
    v = *placement_slot(*this, index);
    change = kChangePlacement;
  } else if (index >= 13 && index <= 20) {
    v = shape_value(*this, index);
    change = kChangeShape;
  } else if (index == kParamDispmode) {
    v = dispmode;
    change = kChangeDisplay;
  } else if (index >= 22 && index <= 27) {
    v = *colour_slot(colour, index);
    change = kChangeColour;
  } else if (index == kParamTrans) {
    v = colour.trans;
    change = kChangeTransparency;
  } else if (index == kParamTravelled) {
    v = travelled;
    change = kChangePlacement;
  } else {
    return 0;
  }
  if (value != nullptr) *value = v;
  return change;
}

int COBJECTA::SetParamByIndex(int index, double value) {
  if (index >= 1 && index <= 12) {
    *placement_slot(*this, index) = value;
    return kChangePlacement;
  }
  if (index == kParamDispmode) {
    dispmode = value;
    DecodeDispMode();
    return kChangeDisplay;
  }
  if (index >= 22 && index <= 27) {
    *colour_slot(colour, index) = value;
    RebuildPackedColour();
    return kChangeColour;
  }
  if (index == kParamTrans) {
    colour.trans = value;
    return kChangeTransparency;
  }
  if (index == kParamTravelled) {
    // Walk the difference along the item's heading.
    const double m = value - travelled;
    const double rx = radians(rotation[0]);
    const double rz = radians(rotation[2]);
    position[0] += m * std::cos(rx) * std::sin(rz);
    position[1] -= m * std::cos(rx) * std::cos(rz);
    position[2] += m * std::sin(rx);
    travelled = value;
    return kChangePlacement;
  }
  return 0;
}
