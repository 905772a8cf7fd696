/*
 * Answers screen questions through Qt and falls back to fixed values when there is no application
 * or screen to ask, so callers need no check of their own.
 */
#include "platform/dc/screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdint>
#include <limits>

namespace platform {

DcRect monitor_work_area_near(DcPoint point) {
  DcRect fallback{0, 0, 1024, 768};
  if (QGuiApplication::instance() == nullptr) return fallback;
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* nearest = nullptr;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (QScreen* screen : screens) {
    const QRect g = screen->geometry();
    // Zero while the point lies within the screen's columns, else the distance to the nearer edge
    // column; dy does the same for rows.
    const std::int64_t dx = point.x < g.left() ? g.left() - point.x : (point.x > g.right() ? point.x - g.right() : 0);
    const std::int64_t dy = point.y < g.top() ? g.top() - point.y : (point.y > g.bottom() ? point.y - g.bottom() : 0);
    const std::int64_t d = dx * dx + dy * dy;
    // Strictly less, so on a tie the screen listed first wins.
    if (d < best) {
      best = d;
      nearest = screen;
    }
  }
  if (nearest == nullptr) return fallback;
  const QRect a = nearest->availableGeometry();
  // Right and bottom are exclusive here, whereas QRect::right() is left + width - 1.
  return {a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
}

int screen_dpi() {
  const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
  const int dpi = screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchX()) : 0;
  return dpi > 0 ? dpi : 96;
}

}  // namespace platform
