#pragma once
// The value a timed change has reached at the fraction r (0 to 1) of its
// duration, by the integer part of its curve: 0 eases out, 1 is linear,
// 2 eases in. Another curve leaves *value as it was.

inline void eased_value(double a, double b, double r, int curve, double* value) {
  switch (curve) {
    case 0: *value = a + (b - a) * (1 - (1 - r) * (1 - r)); break;
    case 1: *value = a + (b - a) * r; break;
    case 2: *value = a + (b - a) * r * r; break;
    default: break;
  }
}
