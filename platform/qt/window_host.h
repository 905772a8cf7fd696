#pragma once
// A Qt widget that shows one window of the program. Qt's mouse, wheel and
// key events become the window's messages (numbers and packed points as in
// messages.h); the widget shows each frame of the window's target as soon
// as it is made, and what is drawn straight onto the window stays on top
// of that frame until the next one arrives. UI thread only.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/window.h"

class QPainter;

namespace platform {
class Dc;
}

namespace platform::gl {
class WindowTarget;
}

namespace platform::qt {

// Shift, Ctrl and Alt as the input state reports them while a handler runs.
void note_modifiers(Qt::KeyboardModifiers modifiers);

class WindowHost : public QWidget {
 public:
  // Takes the window's position, size and visibility; parent may be null.
  explicit WindowHost(WindowHandle window, QWidget* parent = nullptr);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  WindowHandle window() const { return window_; }
  // The host showing the window, or null.
  static WindowHost* of(WindowHandle window);

  // Shows the target's last frame when it presented one since the last
  // call; what was drawn on top of the previous frame goes with it. Done by
  // itself whenever the window's target makes a frame.
  void present(const gl::WindowTarget& target);
  // The same for a frame given with its number.
  void show_new_frame(const std::vector<std::uint8_t>& packed_dib, std::uint64_t count);
  // Shows a packed 24-bit DIB; false (picture kept) when it is not one.
  bool show_frame(const std::vector<std::uint8_t>& packed_dib);
  // Draws straight onto the window, over the frame shown.
  void draw_on_top(const std::function<void(QPainter&)>& draw);
  // The same through the program's drawing interface.
  void draw_on_top_dc(const std::function<void(Dc&)>& draw);
  // What the window shows, frame and drawing on top.
  const QImage& picture() const { return picture_; }

  // Takes the window's position, size and visibility again (done by itself
  // whenever they change).
  void follow_window();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // Image files dropped on the window arrive as its drop message; other
  // drops go on to the parent widget.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void send_mouse(QMouseEvent* e, Message left, Message right, Message middle);
  void send_key(QKeyEvent* e, bool down);
  void grow_picture();

  WindowHandle window_;
  QImage picture_;
  std::uint64_t frames_shown_ = 0;
  int destroy_observer_ = 0;
  int placement_observer_ = 0;
};

// Mouse capture: every mouse message goes to the captured window until
// released. Answers the window that had the capture.
WindowHandle set_capture(WindowHandle window);
void release_capture();
WindowHandle capture_window();

}  // namespace platform::qt
