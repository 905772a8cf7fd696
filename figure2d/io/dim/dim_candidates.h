#pragma once
// Finding the dimensions of a figure from its elements: a dimension line
// and a single-byte text that share a link number, the extension lines
// that stand perpendicular on its ends and the circles centred on them.

#include <cstdint>
#include <vector>

#include "figure2d/core/figure_context.h"

struct DimPoint {
  double x = 0.0, y = 0.0;
  bool operator==(const DimPoint&) const = default;
};

struct DimCandidate {
  int text = -1;  // head slots, -1 while not met
  int line = -1;
  DimPoint start, end;          // of the dimension line
  DimPoint far1, far2;          // far ends of the extension lines; start / end while none
  double mark1 = 0, mark2 = 0;  // end-mark diameters at start / end, model units
  int layer = 0;
  bool complete() const { return text >= 0 && line >= 0; }
};

struct DimSearch {
  std::vector<DimCandidate> candidates;  // complete ones only, in order of their link's first use
  std::vector<std::uint8_t> marks;       // per slot from 0: 1 = part of a dimension
};

// The cosine of the angle between u and v; 1.0 when either is shorter than 1e-9.
double segment_direction_cosine(DimPoint u, DimPoint v);

// Searches the run from start (whose end marker is at end).
DimSearch find_dimensions(const FigureContext* ctx, int start, int end);
