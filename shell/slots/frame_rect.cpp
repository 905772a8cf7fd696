#include "shell/slots/frame_rect.h"

#include <QWidget>
#include <algorithm>

namespace {

constexpr int kCoordinateLimit = 1'000'000;

int bounded(int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

}  // namespace

IniRect frame_rect(const QWidget& widget) {
  const QRect r = widget.frameGeometry();
  return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QSize frame_size(const QWidget& widget) { return widget.frameGeometry().size(); }

void set_frame_rect(QWidget& widget, const IniRect& rect) {
  // The frame's borders and title, as far as the window system has told.
  const QSize margins = widget.frameGeometry().size() - widget.geometry().size();
  widget.move(rect.left, rect.top);
  widget.resize(std::max(1, rect.right - rect.left - margins.width()),
                std::max(1, rect.bottom - rect.top - margins.height()));
}

void move_frame(QWidget& widget, int left, int top) { widget.move(left, top); }

IniRect ini_rect(const platform::WindowRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

IniRect bounded_rect(const IniRect& rect) {
  return {bounded(rect.left), bounded(rect.top), bounded(rect.right), bounded(rect.bottom)};
}
