/*
 * Sorts a loop's edges into horizontal bands once, then classifies each point by looking at a
 * single band. An edge is filed in each band that its height range, widened by its reach, touches,
 * so a point's band holds the edges that could touch it or cross its ray. The index keeps a
 * pointer to the loop's points and no copy, so they must outlive it.
 */
#include "lib3d/convert/loop_index.h"

#include "lib3d/math/ofu_vector_math.h"

#include <algorithm>
#include <cmath>

namespace o3du {

LoopIndex::LoopIndex(const OfuVector2* loop, int n, double tolerance) : m_loop(loop), m_n(n), m_tolerance(tolerance) {
  if (loop == nullptr || n < 3) return;
  m_reach.resize(static_cast<std::size_t>(n));
  double minY = loop[0].y, maxY = loop[0].y;
  for (int i = 0; i < n; ++i) {
    const OfuVector2& a = loop[i];
    const OfuVector2& b = loop[i + 1 < n ? i + 1 : 0];
    // A point on the edge lies within tolerance / length of its line and,
    // seeing the edge at nearly a straight angle, within a small part of its
    // length of the segment; the corner test reaches 1e-5.
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // The cross product is length times distance, so an edge of length 2 with tolerance 1e-5 gives
    // 5e-6.
    const double line = length > 0.0 ? std::min(tolerance / length, length) : 0.0;
    m_reach[i] = line + 2 * std::max(kOfuZero, tolerance);
    minY = std::min({minY, a.y - m_reach[i]});
    maxY = std::max({maxY, a.y + m_reach[i]});
  }
  const int bands = std::max(1, n / 2);
  m_minY = minY;
  m_bandHeight = (maxY - minY) / bands;
  if (!(m_bandHeight > 0.0)) m_bandHeight = 1.0;
  m_bands.resize(static_cast<std::size_t>(bands));
  for (int i = 0; i < n; ++i) {
    const OfuVector2& a = loop[i];
    const OfuVector2& b = loop[i + 1 < n ? i + 1 : 0];
    const int from = BandOf(std::min(a.y, b.y) - m_reach[i]);
    const int to = BandOf(std::max(a.y, b.y) + m_reach[i]);
    for (int band = from; band <= to; ++band) m_bands[band].push_back(i);
  }
}

int LoopIndex::BandOf(double y) const {
  const double band = std::floor((y - m_minY) / m_bandHeight);
  // Heights beyond the bands use the nearest one. Comparing as double before the cast keeps a huge
  // value from overflowing int.
  const int last = static_cast<int>(m_bands.size()) - 1;
  if (!(band > 0.0)) return 0;
  return band >= last ? last : static_cast<int>(band);
}

int LoopIndex::Classify(const OfuVector2& q) const {
  if (m_bands.empty()) return 0;
  const std::vector<int>& edges = m_bands[BandOf(q.y)];
  int winding = 0;
  for (int i : edges) {
    const OfuVector2& from = m_loop[i];
    const OfuVector2& to = m_loop[i + 1 < m_n ? i + 1 : 0];
    const double reach = m_reach[i];
    if (q.x >= std::min(from.x, to.x) - reach && q.x <= std::max(from.x, to.x) + reach &&
        q.y >= std::min(from.y, to.y) - reach && q.y <= std::max(from.y, to.y) + reach) {
      const double ax = from.x - q.x, ay = from.y - q.y;
      const double bx = to.x - q.x, by = to.y - q.y;
      if (std::fabs(ax * by - ay * bx) < m_tolerance) {
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la < kOfuZero || lb < kOfuZero) return 3;
        if ((ax * bx + ay * by) / (la * lb) < -1.0 + m_tolerance) return 2;
      }
    }
    // Crossings of the ray towards +x, upward edges counting +1.
    if ((from.y > q.y) != (to.y > q.y)) {
      const double x = from.x + (q.y - from.y) * (to.x - from.x) / (to.y - from.y);
      if (x > q.x) winding += to.y > from.y ? 1 : -1;
    }
  }
  return winding != 0 ? 1 : 0;
}

}  // namespace o3du
