#pragma once
// PointInLoop for many points against one large loop: the loop's edges sit
// in horizontal bands, so a point meets only the edges of its band. Gives
// PointInLoop's answers: the edges near enough to put a point on an edge or
// corner are tried in loop order with the same tests, and otherwise the
// winding number decides (the angle sum exceeds pi exactly when it is not
// 0). Internal to the library.

#include "lib3d/core/ofu_records.h"

#include <vector>

namespace o3du {

class LoopIndex {
 public:
  LoopIndex(const OfuVector2* loop, int n, double tolerance);
  // 0 outside, 1 inside, 2 on an edge, 3 on a corner.
  int Classify(const OfuVector2& q) const;

 private:
  int BandOf(double y) const;

  const OfuVector2* m_loop;
  int m_n;
  double m_tolerance;
  std::vector<double> m_reach;  // per edge: how far from its box a point may still be on it
  double m_minY = 0.0;
  double m_bandHeight = 1.0;
  std::vector<std::vector<int>> m_bands;  // edge numbers in loop order
};

}  // namespace o3du
