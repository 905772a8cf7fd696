#pragma once
// The looks an interference check gives trunks: every trunk pale and
// see-through first, both trunks of a colliding pair red and almost opaque.

#include "scene/tree/xtrunk.h"

inline constexpr int kInterferencePale = kColourGrey;
inline constexpr double kInterferencePaleTranslucency = 0.9;
inline constexpr int kInterferenceRed = kColourRed;
inline constexpr double kInterferenceRedTranslucency = 0.0001;
