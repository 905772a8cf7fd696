/*
 * Joins a window of the program's own window system to a Qt widget. Qt's mouse, key, focus and
 * drop events become messages sent to the window, with the key state brought up to date before the
 * input messages. In the other direction, frames and drawings for the window are kept in picture_,
 * which paintEvent puts on the screen, and the widget follows the window's place and visibility. A
 * table from window to host links the two sides; once the window is destroyed the host stays as a
 * hidden widget with no window, so the event handlers test window_ before sending.
 */
#include "platform/qt/window_host.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dc/raster_dc.h"
#include "platform/dib.h"
#include "platform/file_uri.h"
#include "platform/files.h"
#include "platform/gl/device_context.h"
#include "platform/input_state.h"
#include "platform/path_map.h"
#include "platform/qt/key_codes.h"
#include "platform/window/dropped_files.h"
#include "platform/window/window_drawing.h"
#include "platform/window/window_opacity.h"

namespace platform::qt {

namespace {

// Far beyond any picture the view would paste.
constexpr std::uint64_t kDraggedImageMax = std::uint64_t{1} << 30;

// The table does not own the hosts. A host enters itself when built and leaves when it or its
// window goes, so a frame that arrives late finds no entry instead of a dead widget.
std::unordered_map<WindowHandle, WindowHost*>& hosts() {
  static std::unordered_map<WindowHandle, WindowHost*> table;
  return table;
}

WindowHandle g_capture = WindowHandle::none;

// Alt has no flag here; a receiver learns of it from the key state that note_modifiers sets.
WParam mouse_state(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WParam w = 0;
  if (buttons & Qt::LeftButton) w |= mouse_keys::left_button;
  if (buttons & Qt::RightButton) w |= mouse_keys::right_button;
  if (buttons & Qt::MiddleButton) w |= mouse_keys::middle_button;
  if (modifiers & Qt::ShiftModifier) w |= mouse_keys::shift;
  if (modifiers & Qt::ControlModifier) w |= mouse_keys::control;
  return w;
}

void install_window_backends() {
  // The static makes this run once, with the first host. The backends look the host up at each
  // call and return false for a window that has none.
  static const bool installed = [] {
    set_window_drawing_backend([](WindowHandle window, const WindowDrawing& draw) {
      WindowHost* host = WindowHost::of(window);
      if (host == nullptr) return false;
      host->draw_on_top_dc(draw);
      return true;
    });
    set_window_opacity_backend([](WindowHandle window, int alpha) {
      WindowHost* host = WindowHost::of(window);
      if (host == nullptr) return false;
      // Alpha runs from 0 to 255 and Qt's opacity from 0 to 1, so 51 becomes 0.2.
      host->setWindowOpacity(alpha / 255.0);
      return true;
    });
    return true;
  }();
  static_cast<void>(installed);
}

// Every new frame goes up as it is made. A frame made on another thread
// travels to the UI thread as a copy, since its target may be gone by the
// time it arrives.
void take_new_frame(const gl::WindowTarget& target, bool direct) {
  if (!on_ui_thread()) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    QMetaObject::invokeMethod(
        app,
        [window = target.window(), frame = target.last_frame(), count = target.frame_count()] {
          if (WindowHost* host = WindowHost::of(window)) host->show_new_frame(frame, count);
        },
        Qt::QueuedConnection);
    return;
  }
  WindowHost* host = WindowHost::of(target.window());
  if (host == nullptr) return;
  host->present(target);
  // A picture laid straight onto the window is painted now rather than at
  // the next event loop turn, which a long check may not give.
  if (direct && host->isVisible()) host->repaint();
}

// The casts cut towards zero: 10.7 becomes 10, and -0.5 becomes 0.
LParam packed(QPointF p) { return pack_point(static_cast<int>(p.x()), static_cast<int>(p.y())); }

// A packed 24-bit DIB as an image, or a null image when the bytes are not
// one (sizes come from the header and are checked against the bytes).
QImage image_of_dib(const std::vector<std::uint8_t>& dib) {
  DibHeader h;
  // The header size is checked against the data here because it is subtracted from it below, where
  // an unsigned result would wrap.
  if (!read_dib_header(dib, h) || h.size < sizeof(DibHeader) || h.size > dib.size() || h.bit_count != 24 ||
      h.compression != 0)
    return {};
  const int height = std::abs(h.height);
  if (h.width <= 0 || h.width > 0x8000 || height == 0 || height > 0x8000) return {};
  // DIB rows are padded to four bytes: 5 pixels take 15 bytes of a 16-byte row. The copy below
  // takes the 15 and steps by the 16.
  const std::size_t stride = dib_stride(h.width, 24);
  if (dib.size() - h.size < stride * static_cast<std::size_t>(height)) return {};
  QImage image(h.width, height, QImage::Format_BGR888);
  const std::uint8_t* rows = dib.data() + h.size;
  for (int y = 0; y < height; ++y) {
    const int source = h.height > 0 ? height - 1 - y : y;
    std::memcpy(image.scanLine(y), rows + stride * static_cast<std::size_t>(source),
                static_cast<std::size_t>(h.width) * 3);
  }
  // The same format as grow_picture makes, so picture_ has one format whichever way it came about.
  return image.convertToFormat(QImage::Format_RGB32);
}

// True for a regular file whose first bytes Qt takes for an image; a pipe
// dragged over the window is refused without waiting on it.
bool is_image_file(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> opened(
      open_regular_file(path, kDraggedImageMax, nullptr), &std::fclose);
  // Declared after `opened`, so it is gone before the handle is closed. QFile does not close a
  // handle it was given this way.
  QFile file;
  return opened && file.open(opened.get(), QIODevice::ReadOnly) && !QImageReader::imageFormat(&file).isEmpty();
}

// The local files of a drag, as the bytes of their names, when every one
// of them is an image Qt can read.
std::vector<std::string> image_files(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    std::optional<std::string> host = file_uri_host_name(url.toEncoded().toStdString());
    // One unfit file refuses the whole drag: two pictures and a text file give an empty list,
    // which the drag handlers take as a no.
    if (!host || !is_image_file(*host)) return {};
    files.push_back(std::move(*host));
  }
  return files;
}

}  // namespace

// Sets keys up as well as down, so a Shift released while another window had the keyboard is
// cleared by the next mouse event here.
void note_modifiers(Qt::KeyboardModifiers modifiers) {
  set_key_down(kVkShift, (modifiers & Qt::ShiftModifier) != 0);
  set_key_down(kVkControl, (modifiers & Qt::ControlModifier) != 0);
  set_key_down(kVkMenu, (modifiers & Qt::AltModifier) != 0);
}

WindowHost::WindowHost(WindowHandle window, QWidget* parent) : QWidget(parent), window_(window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent covers the whole widget, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAcceptDrops(true);
  hosts()[window_] = this;
  install_window_backends();
  // The window may go before the widget. The host then leaves the table and forgets the handle, so
  // later Qt events send nothing to a window that no longer exists.
  destroy_observer_ = add_destroy_observer([this](WindowHandle gone) {
    if (gone != window_) return;
    releaseMouse();
    hosts().erase(window_);
    window_ = WindowHandle::none;
    hide();
  });
  placement_observer_ = add_placement_observer([this](WindowHandle moved) {
    if (moved == window_) follow_window();
  });
  static const bool hooked = [] {
    gl::WindowTarget::set_frame_hook(take_new_frame);
    return true;
  }();
  static_cast<void>(hooked);
  follow_window();
}

WindowHost::~WindowHost() {
  // Both observers hold `this`, so they must go before the host does.
  remove_destroy_observer(destroy_observer_);
  remove_placement_observer(placement_observer_);
  if (window_ != WindowHandle::none) {
    // Must come before the erase: release_capture finds the host through the table to let go of
    // the mouse grab.
    if (g_capture == window_) release_capture();
    hosts().erase(window_);
  }
}

WindowHost* WindowHost::of(WindowHandle window) {
  const auto found = hosts().find(window);
  return found == hosts().end() ? nullptr : found->second;
}

// Setting the geometry can raise a resize event, whose handler finds the window already at that
// place and moves nothing, so the two do not chase each other.
void WindowHost::follow_window() {
  if (window_ == WindowHandle::none) return;
  const WindowRect r = window_rect(window_);
  setGeometry(r.x, r.y, r.width, r.height);
  setVisible(is_visible(window_));
}

void WindowHost::present(const gl::WindowTarget& target) { show_new_frame(target.last_frame(), target.frame_count()); }

void WindowHost::show_new_frame(const std::vector<std::uint8_t>& packed_dib, std::uint64_t count) {
  // A frame presented twice is decoded once. The count is stored only after the frame was taken,
  // so a refused one does not pass for shown.
  if (count == frames_shown_) return;
  if (show_frame(packed_dib)) frames_shown_ = count;
}

bool WindowHost::show_frame(const std::vector<std::uint8_t>& packed_dib) {
  QImage image = image_of_dib(packed_dib);
  // Data that is no usable picture leaves the last one on the screen.
  if (image.isNull()) return false;
  picture_ = std::move(image);
  update();
  return true;
}

// Draws into the kept picture, so the result survives repaints until the next frame replaces the
// picture as a whole.
void WindowHost::draw_on_top(const std::function<void(QPainter&)>& draw) {
  grow_picture();
  QPainter painter(&picture_);
  draw(painter);
  painter.end();
  update();
}

// Makes the picture exactly the widget's size, which can also mean smaller. A 640x480 picture in
// an 800x600 widget stays at the top left with black to its right and below; in a smaller widget
// the excess is cut off.
void WindowHost::grow_picture() {
  if (picture_.size() != size()) {
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(Qt::black);
    QPainter copy(&grown);
    copy.drawImage(0, 0, picture_);
    picture_ = std::move(grown);
  }
}

void WindowHost::draw_on_top_dc(const std::function<void(Dc&)>& draw) {
  grow_picture();
  {
    RasterDc dc(&picture_);
    draw(dc);
  }
  update();
}

void WindowHost::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The picture is drawn unscaled and may be smaller than the widget until the next frame, so the
  // rest is filled with black.
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(0, 0, picture_);
}

void WindowHost::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (window_ == WindowHandle::none) return;
  const WindowRect now{x(), y(), width(), height()};
  // Without the comparison, a resize that came from follow_window would move the window again and
  // call the placement observers once more.
  if (window_rect(window_) != now) move_window(window_, now);
}

// Qt leaves the released button out of buttons(), so letting go of the left button while the right
// is held sends a left-up with only the right flag. Buttons other than these three send nothing.
void WindowHost::send_mouse(QMouseEvent* e, Message left, Message right, Message middle) {
  Message m = 0;
  switch (e->button()) {
    case Qt::LeftButton: m = left; break;
    case Qt::RightButton: m = right; break;
    case Qt::MiddleButton: m = middle; break;
    default: return;
  }
  // Set before the message goes out, so the code that handles it reads the keys as they were at
  // this event.
  note_modifiers(e->modifiers());
  if (window_ != WindowHandle::none)
    send_message(window_, m, mouse_state(e->buttons(), e->modifiers()), packed(e->position()));
}

void WindowHost::mousePressEvent(QMouseEvent* e) {
  send_mouse(e, wm::left_button_down, wm::right_button_down, wm::middle_button_down);
}

void WindowHost::mouseReleaseEvent(QMouseEvent* e) {
  send_mouse(e, wm::left_button_up, wm::right_button_up, wm::middle_button_up);
}

// Qt sends this in place of the second press, and its default handler would treat it as a plain
// press.
void WindowHost::mouseDoubleClickEvent(QMouseEvent* e) {
  send_mouse(e, wm::left_button_double_click, wm::right_button_double_click, wm::middle_button_double_click);
}

void WindowHost::mouseMoveEvent(QMouseEvent* e) {
  note_modifiers(e->modifiers());
  if (window_ != WindowHandle::none)
    send_message(window_, wm::mouse_move, mouse_state(e->buttons(), e->modifiers()), packed(e->position()));
}

void WindowHost::wheelEvent(QWheelEvent* e) {
  if (window_ == WindowHandle::none) return;
  const int delta = e->angleDelta().y();
  // A purely sideways scroll has no vertical part and sends nothing.
  if (delta == 0) return;
  note_modifiers(e->modifiers());
  // The turn goes into the upper 16 bits above the button flags, and the cast to 16 bits keeps its
  // sign from spilling further: -120 becomes 0xFF88, giving 0xFF880000.
  const WParam w = mouse_state(e->buttons(), e->modifiers()) |
                   (static_cast<WParam>(static_cast<std::uint16_t>(delta)) << 16);
  // The wheel message carries a screen position.
  send_message(window_, wm::mouse_wheel, w, packed(e->globalPosition()));
}

// Sends the key message first and then the characters the key typed. A key with no virtual code
// (0) skips the first part but can still type text; with Alt held the key goes out as a system key
// and types nothing.
void WindowHost::send_key(QKeyEvent* e, bool down) {
  if (window_ == WindowHandle::none) return;
  const std::uint32_t key = virtual_key(e->key(), (e->modifiers() & Qt::KeypadModifier) != 0);
  const bool alt = (e->modifiers() & Qt::AltModifier) != 0;
  if (key != 0) {
    // Auto-repeat arrives as further key-downs, as the view expects.
    set_key_down(static_cast<int>(key), down);
    const Message m = down ? (alt ? wm::sys_key_down : wm::key_down) : (alt ? wm::sys_key_up : wm::key_up);
    send_message(window_, m, key, e->isAutoRepeat() ? 1 : 0);
  }
  if (down && !alt && !e->text().isEmpty()) {
    for (const QChar c : e->text())
      if (c.isPrint() || c == QChar('\r') || c == QChar('\b')) send_message(window_, wm::character, c.unicode(), 0);
  }
}

void WindowHost::keyPressEvent(QKeyEvent* e) { send_key(e, true); }
void WindowHost::keyReleaseEvent(QKeyEvent* e) { send_key(e, false); }

void WindowHost::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (window_ != WindowHandle::none) send_message(window_, wm::set_focus);
}

void WindowHost::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  if (window_ != WindowHandle::none) send_message(window_, wm::kill_focus);
}

// Hands the mouse to one window and returns the one that had it. The old grab is released before
// the new one is taken. A handle that is not a window just ends the capture, and a window without
// a host is recorded without a Qt grab.
WindowHandle set_capture(WindowHandle window) {
  // The capture ends with its window, hosted or not.
  static const int observer = add_destroy_observer([](WindowHandle gone) {
    if (gone == g_capture) g_capture = WindowHandle::none;
  });
  static_cast<void>(observer);
  const WindowHandle previous = g_capture;
  if (WindowHost* old = WindowHost::of(previous)) old->releaseMouse();
  g_capture = is_window(window) ? window : WindowHandle::none;
  if (WindowHost* host = WindowHost::of(g_capture)) host->grabMouse();
  return previous;
}

void release_capture() {
  // The host is looked up through g_capture, so the handle is cleared only afterwards.
  if (WindowHost* host = WindowHost::of(g_capture)) host->releaseMouse();
  g_capture = WindowHandle::none;
}

WindowHandle capture_window() { return g_capture; }


void WindowHost::dragEnterEvent(QDragEnterEvent* e) {
  if (window_ != WindowHandle::none && !image_files(e->mimeData()).empty()) e->acceptProposedAction();
  else e->ignore();
}

// Tests afresh on every move, so a drag is refused once the window has been destroyed under it.
void WindowHost::dragMoveEvent(QDragMoveEvent* e) {
  if (window_ != WindowHandle::none && !image_files(e->mimeData()).empty()) e->acceptProposedAction();
  else e->ignore();
}

// Reads the file list again instead of keeping it from the enter event, as the files may have
// changed or gone during the drag.
void WindowHost::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = image_files(e->mimeData());
  if (window_ == WindowHandle::none || files.empty()) {
    e->ignore();
    return;
  }
  DroppedFiles dropped;
  for (const std::string& file : files) {
    // Named as the model files name it.
    dropped.paths.push_back(stored_place(file));
  }
  // The keys held at the drop choose what the window does with the files.
  note_modifiers(e->modifiers());
  e->acceptProposedAction();
  send_message(window_, wm::drop_files, to_wparam(dropped), packed(e->position()));
}

}  // namespace platform::qt
