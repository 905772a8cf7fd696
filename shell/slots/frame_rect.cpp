#include "shell/slots/frame_rect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int kCoordinateLimit = 1'000'000;
constexpr int kMappingWaitMs = 1000;

int bounded(int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }

QMargins own_margins(const QWidget& widget) {
  const QWindow* window = widget.windowHandle();
  return window != nullptr ? window->frameMargins() : QMargins();
}

// Keeps a side [low, high) inside [area_low, area_high).
void keep_side_inside(int& low, int& high, int area_low, int area_high) {
  const int length = std::clamp(high - low, 0, area_high - area_low);
  low = std::clamp(low, area_low, area_high - length);
  high = low + length;
}

// Places a window once more when the window system first tells its
// borders, if the borders taken for it before were not its own: the frame
// ends where it was asked to be. One per window; it goes when done.
class FramePlacer : public QObject {
 public:
  // Watches the window for the rectangle; none: stops watching it.
  static void Watch(QWidget& widget, const IniRect* rect) {
    FramePlacer* placer = nullptr;
    for (QObject* child : widget.children())
      if (auto* p = dynamic_cast<FramePlacer*>(child)) placer = p;
    if (rect == nullptr) {
      delete placer;
      return;
    }
    if (placer == nullptr) placer = new FramePlacer(widget);
    placer->rect_ = *rect;
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Move && e->type() != QEvent::Resize) return false;
    if (own_margins(widget_).isNull()) return false;
    const IniRect rect = rect_;
    widget_.removeEventFilter(this);
    setParent(nullptr);
    deleteLater();
    const IniRect now = frame_rect(widget_);
    if (now.left != rect.left || now.top != rect.top || now.right != rect.right || now.bottom != rect.bottom)
      set_frame_rect(widget_, rect);
    return false;
  }

 private:
  explicit FramePlacer(QWidget& widget) : QObject(&widget), widget_(widget) { widget.installEventFilter(this); }

  QWidget& widget_;
  IniRect rect_{};
};

}  // namespace

QMargins frame_margins(const QWidget& widget) {
  if (const QMargins own = own_margins(widget); !own.isNull()) return own;
  // Windows of the same kind first: a window manager may dress tool
  // windows otherwise than the main window.
  const Qt::WindowType kind = widget.windowType();
  QMargins other_kind;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &widget || !other->isVisible()) continue;
    const QMargins m = own_margins(*other);
    if (m.isNull()) continue;
    if (other->windowType() == kind) return m;
    if (other_kind.isNull()) other_kind = m;
  }
  return other_kind;
}

QSize frame_size_of(const QWidget& widget, const QSize& client) {
  const QMargins m = frame_margins(widget);
  return client.grownBy(m);
}

IniRect frame_rect(const QWidget& widget) {
  const QMargins m = frame_margins(widget);
  const QRect r = widget.geometry().marginsAdded(m);
  return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QSize frame_size(const QWidget& widget) { return frame_size_of(widget, widget.size()); }

QSize least_frame_size(const QWidget& widget) {
  return frame_size_of(widget, widget.minimumSize().expandedTo(widget.minimumSizeHint()));
}

void set_frame_rect(QWidget& widget, const IniRect& rect) {
  const bool dressed = !own_margins(widget).isNull();
  const QMargins m = frame_margins(widget);
  const QSize client(std::max(1, rect.right - rect.left - m.left() - m.right()),
                     std::max(1, rect.bottom - rect.top - m.top() - m.bottom()));
  FramePlacer::Watch(widget, dressed ? nullptr : &rect);
  if (!dressed && !widget.testAttribute(Qt::WA_WState_Created)) {
    // A window the window system has not been told of yet is asked for
    // its frame's place, which the window manager keeps whatever borders
    // it adds; the size waits for the borders.
    widget.resize(client);
    widget.move(rect.left, rect.top);
    return;
  }
  // A window known to the window system takes its client's rectangle as
  // asked; a frame position would be turned into one with the borders
  // known so far, none yet for a window just shown.
  widget.setGeometry(QRect(QPoint(rect.left + m.left(), rect.top + m.top()), client));
}

void show_mapped(QWidget& widget) {
  widget.show();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kMappingWaitMs) {
    const QWindow* window = widget.windowHandle();
    if (window != nullptr && window->isExposed()) return;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
  }
}

void move_frame(QWidget& widget, int left, int top) {
  const QSize size = frame_size(widget);
  set_frame_rect(widget, {left, top, left + size.width(), top + size.height()});
}

IniRect ini_rect(const platform::WindowRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

IniRect bounded_rect(const IniRect& rect) {
  return {bounded(rect.left), bounded(rect.top), bounded(rect.right), bounded(rect.bottom)};
}

IniRect kept_inside(const IniRect& rect, const IniRect& area) {
  if (area.right <= area.left || area.bottom <= area.top) return rect;
  IniRect r = rect;
  keep_side_inside(r.left, r.right, area.left, area.right);
  keep_side_inside(r.top, r.bottom, area.top, area.bottom);
  return r;
}

IniRect frame_on_work_area(const IniRect& rect, const IniRect& area) {
  if (area.right <= area.left || area.bottom <= area.top) return rect;
  if (rect.left < area.left || rect.left > area.right || rect.top < area.top || rect.top > area.bottom) return area;
  return kept_inside(rect, area);
}
