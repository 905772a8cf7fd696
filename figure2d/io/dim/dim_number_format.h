#pragma once
// The number format of dimension texts: a length as text, rounded,
// grouped and in the unit the format names.

#include "figure2d/export.h"

// Flags travel as 2 x rounding mode + enable.
constexpr int kDimRoundingHalf = 0;
constexpr int kDimRoundingDown = 1;
constexpr int kDimRoundingUp = 2;
constexpr int kDimRoundingFive = 3;  // to the nearest five of the last kept decimal

// The value as dimension text in a heap string that replaces reuse (which
// may be null); the caller frees it with free_null.
KOBUFIG_C char* xtob_new_marume(char* reuse, double value, int flags, int decimals, int unit, int grouping,
                                int square, int zero_deletion);
