/*
 * Picks the screen by squared distance to its full geometry and only then answers its available
 * geometry, so a point on a task bar still finds its own screen.
 */
#include "platform/qt/work_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <limits>

namespace platform::qt {

namespace {

// Squared distance from the point to the rectangle; 0 inside it.
long long distance_squared(const QRect& r, const QPoint& p) {
  // QRect::right() is the last column inside: a screen from 0, 1920 wide, ends at 1919, so x =
  // 1925 gives dx = 6.
  const long long dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const long long dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

}  // namespace

WindowRect work_area_at(int x, int y) {
  const QPoint point(x, y);
  const QScreen* nearest = nullptr;
  long long best = std::numeric_limits<long long>::max();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const long long d = distance_squared(screen->geometry(), point);
    // Strictly less, so on a tie the screen listed first wins.
    if (d < best) {
      best = d;
      nearest = screen;
    }
  }
  if (nearest == nullptr) return {};
  const QRect area = nearest->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace platform::qt
