#include "lib3d/gl/gl_pick_index.h"

#include <cmath>
#include <utility>

void CO3duGLPickIndex::Invalidate() {
  m_stale = true;
  m_changed.clear();
}

void CO3duGLPickIndex::ShapeChanged(_OfuPosition* node) {
  if (m_stale) return;
  // Past a quarter of the shapes, making all again costs no more.
  if (m_changed.size() >= m_entries.size() / 4) {
    Invalidate();
    return;
  }
  m_changed.push_back(node);
}

void CO3duGLPickIndex::Restart() {
  m_entries.clear();
  m_changed.clear();
  m_stale = false;
}

std::int32_t CO3duGLPickIndex::Add(const Entry& entry) {
  m_entries.push_back(entry);
  return static_cast<std::int32_t>(m_entries.size() - 1);
}

std::vector<_OfuPosition*> CO3duGLPickIndex::TakeChanged() { return std::exchange(m_changed, {}); }

CO3duGLPickIndex::Reach CO3duGLPickIndex::WorldBox(const float lo[3], const float hi[3], const double matrix[16],
                                                   Entry& entry) {
  const double* m = matrix;
  if (m[3] != 0.0 || m[7] != 0.0 || m[11] != 0.0 || m[15] != 1.0) return Reach::kAlways;
  double low[3], high[3];
  for (int r = 0; r < 3; ++r) {
    // An affine map sends the box's extremes along each axis to corners.
    low[r] = high[r] = m[12 + r];
    for (int k = 0; k < 3; ++k) {
      const double a = m[4 * k + r] * lo[k], b = m[4 * k + r] * hi[k];
      low[r] += a < b ? a : b;
      high[r] += a < b ? b : a;
    }
    if (!std::isfinite(low[r]) || !std::isfinite(high[r])) return Reach::kAlways;
  }
  for (int r = 0; r < 3; ++r) {
    entry.lo[r] = std::nextafter(static_cast<float>(low[r]), -HUGE_VALF);
    entry.hi[r] = std::nextafter(static_cast<float>(high[r]), HUGE_VALF);
    if (!std::isfinite(entry.lo[r]) || !std::isfinite(entry.hi[r])) return Reach::kAlways;
  }
  return Reach::kBox;
}

CO3duGLPixelReach::CO3duGLPixelReach(const double toClip[16], const int viewport[4], int x, int row)
    : m_x(x), m_row(row) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m_rows[r][c] = toClip[4 * c + r];
    m_viewport[r] = viewport[r];
  }
  // Wholly before the near plane: z + w < 0; beyond the far plane:
  // z - w > 0; each with a little room against rounding.
  constexpr double room = 1 + 1e-6;
  for (int c = 0; c < 4; ++c) {
    m_planes[4][c] = m_rows[2][c] + room * m_rows[3][c];
    m_planes[5][c] = room * m_rows[3][c] - m_rows[2][c];
  }
}

void CO3duGLPixelReach::Widen(float width) {
  m_width = width;
  const double margin = width / 2.0 + 2;
  // The window coordinate u = origin + (c / w + 1) * size / 2 lies below
  // limit exactly where c - ndc(limit) * w < 0, w being positive.
  const auto ndc = [](double limit, double origin, double size) { return 2 * (limit - origin) / size - 1; };
  const double left = ndc(m_x - margin, m_viewport[0], m_viewport[2]);
  const double right = ndc(m_x + 1 + margin, m_viewport[0], m_viewport[2]);
  const double bottom = ndc(m_row - margin, m_viewport[1], m_viewport[3]);
  const double top = ndc(m_row + 1 + margin, m_viewport[1], m_viewport[3]);
  for (int c = 0; c < 4; ++c) {
    m_planes[0][c] = m_rows[0][c] - left * m_rows[3][c];
    m_planes[1][c] = right * m_rows[3][c] - m_rows[0][c];
    m_planes[2][c] = m_rows[1][c] - bottom * m_rows[3][c];
    m_planes[3][c] = top * m_rows[3][c] - m_rows[1][c];
  }
}

namespace {

double box_max(const double p[4], const float lo[3], const float hi[3]) {
  double sum = p[3];
  for (int k = 0; k < 3; ++k) sum += p[k] * (p[k] > 0 ? hi[k] : lo[k]);
  return sum;
}

double box_min(const double p[4], const float lo[3], const float hi[3]) {
  double sum = p[3];
  for (int k = 0; k < 3; ++k) sum += p[k] * (p[k] > 0 ? lo[k] : hi[k]);
  return sum;
}

}  // namespace

bool CO3duGLPixelReach::MayReach(const CO3duGLPickIndex::Entry& entry) {
  using Reach = CO3duGLPickIndex::Reach;
  if (entry.reach != Reach::kBox) return entry.reach == Reach::kAlways;
  // A corner at or behind the eye: the pick draws the shape.
  if (!(box_min(m_rows[3], entry.lo, entry.hi) > 1e-6)) return true;
  if (entry.width != m_width) Widen(entry.width);
  for (const auto& plane : m_planes) {
    if (box_max(plane, entry.lo, entry.hi) < 0) return false;
  }
  return true;
}
