/*
 * Sends made-up Qt events to a WindowHost widget and checks the messages that reach the platform
 * window bound to it; in the other direction it moves, hides, draws on and destroys the window and
 * looks at the widget. The fixture joins a recording window, whose received list is the evidence,
 * to a host made from its handle. QApplication::sendEvent delivers before it returns, so a test
 * may read the list straight afterwards. Key state and mouse capture sit behind free functions,
 * not in the fixture, and can outlast a test.
 */
#include "platform/qt/window_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/dc/dc.h"
#include "platform/input_state.h"
#include "platform/path_map.h"
#include "platform/window/dropped_files.h"
#include "tests/support/temp_dir.h"
#include "platform/window/window_drawing.h"
#include "tests/platform/window/recording_window.h"

namespace {

using platform::WindowHandle;
using platform::qt::WindowHost;
using test_support::Received;
using test_support::RecordingWindow;

class HostedWindow : public ::testing::Test {
 protected:
  // The members are built before this body runs, so clearing here drops anything that setting up
  // the window and host recorded.
  HostedWindow() : window(platform::WindowDesc{nullptr, WindowHandle::none, WindowHandle::none, {0, 0, 200, 150}, true}) {
    window.received.clear();
  }
  void send_mouse(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers mods = {}) {
    // Qt's set of held buttons describes the state after the event: a press includes its own
    // button, a release no longer does.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), host.mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(&host, &e);
  }
  // The order of these members matters. The host needs the window's handle, so the window comes
  // first; destruction runs backwards, so the host leaves its parent before the owner goes, which
  // would otherwise delete a child that is no heap object.
  RecordingWindow window;
  QWidget owner;
  WindowHost host{window.handle, &owner};
};

TEST_F(HostedWindow, TakesTheWindowsPlaceAndIsFoundByItsHandle) {
  EXPECT_EQ(host.geometry(), QRect(0, 0, 200, 150));
  EXPECT_EQ(WindowHost::of(window.handle), &host);
  owner.show();  // a hidden widget hears of its new size when shown
  host.resize(120, 90);
  EXPECT_EQ(platform::window_rect(window.handle), (platform::WindowRect{0, 0, 120, 90}));

  // The four numbers are left, top, width and height, as in QRect, so 50 by 40 is the size and not
  // the lower right corner.
  platform::move_window(window.handle, {7, 8, 50, 40});
  EXPECT_EQ(host.geometry(), QRect(7, 8, 50, 40)) << "the widget follows the window";
  platform::show_window(window.handle, false);
  EXPECT_TRUE(host.isHidden());
  platform::show_window(window.handle, true);
  EXPECT_FALSE(host.isHidden());
}

TEST_F(HostedWindow, MouseButtonsBecomeTheirMessagesWithThePointPacked) {
  struct Case {
    QEvent::Type type;
    Qt::MouseButton button;
    platform::Message message;
    platform::WParam held;
  };
  const Case cases[] = {
      {QEvent::MouseButtonPress, Qt::LeftButton, 0x0201, platform::mouse_keys::left_button},
      {QEvent::MouseButtonRelease, Qt::LeftButton, 0x0202, 0},
      {QEvent::MouseButtonDblClick, Qt::LeftButton, 0x0203, platform::mouse_keys::left_button},
      {QEvent::MouseButtonPress, Qt::RightButton, 0x0204, platform::mouse_keys::right_button},
      {QEvent::MouseButtonRelease, Qt::RightButton, 0x0205, 0},
      {QEvent::MouseButtonDblClick, Qt::RightButton, 0x0206, platform::mouse_keys::right_button},
      {QEvent::MouseButtonPress, Qt::MiddleButton, 0x0207, platform::mouse_keys::middle_button},
      {QEvent::MouseButtonRelease, Qt::MiddleButton, 0x0208, 0},
      {QEvent::MouseButtonDblClick, Qt::MiddleButton, 0x0209, platform::mouse_keys::middle_button},
  };
  for (const Case& c : cases) {
    window.received.clear();
    send_mouse(c.type, c.button, {37, 121});
    ASSERT_EQ(window.received.size(), 1u) << std::hex << c.message;
    EXPECT_EQ(window.received[0], (Received{window.handle, c.message, c.held, platform::pack_point(37, 121)}));
  }
}

TEST_F(HostedWindow, ModifiersAndMovesCarryTheKeyState) {
  send_mouse(QEvent::MouseButtonPress, Qt::LeftButton, {5, 6}, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_EQ(window.received.size(), 1u);
  EXPECT_EQ(window.received[0].w, platform::mouse_keys::left_button | platform::mouse_keys::shift |
                                      platform::mouse_keys::control);
  window.received.clear();
  // A move has no button that changed, only buttons that are held, so the right button in the
  // message has to come from the held set.
  QMouseEvent move(QEvent::MouseMove, QPointF(8, 9), host.mapToGlobal(QPointF(8, 9)), Qt::NoButton,
                   Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&host, &move);
  ASSERT_EQ(window.received.size(), 1u);
  EXPECT_EQ(window.received[0],
            (Received{window.handle, platform::wm::mouse_move, platform::mouse_keys::right_button,
                      platform::pack_point(8, 9)}));
}

TEST_F(HostedWindow, WheelCarriesSignedNotchesAndTheScreenPoint) {
  // 120 is one wheel notch and -240 is two in the other direction; the negative one shows whether
  // the sign survives the packing.
  for (const int delta : {120, -240}) {
    window.received.clear();
    // The local point (10, 20) and the global point (310, 420) differ, so the check below holds
    // only if the host packs the global one.
    QWheelEvent e(QPointF(10, 20), QPointF(310, 420), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&host, &e);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, platform::wm::mouse_wheel);
    EXPECT_EQ(platform::wheel_steps(window.received[0].w), delta);
    EXPECT_EQ(window.received[0].l, platform::pack_point(310, 420));
  }
}

TEST_F(HostedWindow, KeysBecomeVirtualKeysAndCharacters) {
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&host, &a);
  QKeyEvent f5(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(&host, &f5);
  // Alt turns the press into the system variant, and its text "x" must not follow as a character
  // message.
  QKeyEvent alt_x(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x");
  QApplication::sendEvent(&host, &alt_x);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, {}, true);
  QApplication::sendEvent(&host, &left);
  // Four events make five messages: only the plain A press yields both a key message and a
  // character, in that order. The 1 at the end comes from the auto-repeat flag of the Left press.
  const std::vector<Received> expected{
      {window.handle, platform::wm::key_down, 0x41, 0},
      {window.handle, platform::wm::character, 'a', 0},
      {window.handle, platform::wm::key_up, 0x74, 0},
      {window.handle, platform::wm::sys_key_down, 0x58, 0},
      {window.handle, platform::wm::key_down, 0x25, 1},
  };
  EXPECT_EQ(window.received, expected);
}

TEST_F(HostedWindow, KeypadKeysHaveTheirOwnCodesAndKeysAreHeldWhileDown) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    platform::WParam code;
  } keys[] = {{Qt::Key_Plus, Qt::KeypadModifier, 107}, {Qt::Key_Minus, Qt::KeypadModifier, 109},
              {Qt::Key_5, Qt::KeypadModifier, 101},    {Qt::Key_Plus, Qt::NoModifier, 0xBB},
              {Qt::Key_Minus, Qt::NoModifier, 0xBD},   {Qt::Key_Shift, Qt::ShiftModifier, 16},
              {Qt::Key_Control, Qt::ControlModifier, 17}, {Qt::Key_PageDown, Qt::NoModifier, 34}};
  for (const auto& k : keys) {
    window.received.clear();
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
    QApplication::sendEvent(&host, &press);
    ASSERT_FALSE(window.received.empty());
    EXPECT_EQ(window.received[0].w, k.code) << k.key;
    EXPECT_TRUE(platform::key_down(static_cast<int>(k.code))) << k.key;
    // At its release a key's own Shift or Control flag is gone, but the keypad flag stays. Without
    // it the release of keypad plus would look like 0xBB and leave 107 held.
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers & Qt::KeypadModifier);
    QApplication::sendEvent(&host, &release);
    EXPECT_FALSE(platform::key_down(static_cast<int>(k.code))) << k.key;
  }
  // Mouse events bring the modifier state along.
  send_mouse(QEvent::MouseButtonPress, Qt::LeftButton, {5, 5}, Qt::AltModifier);
  // No key event was sent for Alt: its state came with the mouse press, and the release without
  // modifiers clears it.
  EXPECT_TRUE(platform::key_down(platform::kVkMenu));
  send_mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
  EXPECT_FALSE(platform::key_down(platform::kVkMenu));
}

TEST_F(HostedWindow, DrawingOnTheWindowLandsOnItsPicture) {
  EXPECT_TRUE(platform::draw_on_window(window.handle, [](platform::Dc& dc) { dc.set_pixel(7, 9, 0x0000FF); }));
  // The drawing colour keeps red in its lowest byte, so 0x0000FF comes out as qRgb(255, 0, 0).
  EXPECT_EQ(host.picture().pixel(7, 9), qRgb(255, 0, 0));
  const platform::WindowHandle unhosted = platform::create_window({});
  EXPECT_FALSE(platform::draw_on_window(unhosted, [](platform::Dc&) {}));
  platform::destroy_window(unhosted);
}

TEST_F(HostedWindow, CaptureFollowsTheWindowAndEndsWithIt) {
  auto other = std::make_unique<RecordingWindow>();
  // set_capture hands back the previous holder, so the two calls return none and then the
  // fixture's window.
  EXPECT_EQ(platform::qt::set_capture(window.handle), WindowHandle::none);
  EXPECT_EQ(platform::qt::set_capture(other->handle), window.handle);
  EXPECT_EQ(platform::qt::capture_window(), other->handle);
  other.reset();
  EXPECT_EQ(platform::qt::capture_window(), WindowHandle::none) << "a destroyed window loses the capture";
  platform::qt::set_capture(window.handle);
  platform::qt::release_capture();
  EXPECT_EQ(platform::qt::capture_window(), WindowHandle::none);
}

TEST(WindowHostLife, ADestroyedWindowLeavesTheHostSilent) {
  auto window = std::make_unique<RecordingWindow>();
  const WindowHandle handle = window->handle;
  WindowHost host(handle);
  window.reset();
  EXPECT_EQ(host.window(), WindowHandle::none);
  EXPECT_EQ(WindowHost::of(handle), nullptr);
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(&host, &e);  // must not reach a dead handle
}

TEST_F(HostedWindow, ImageFilesDroppedArriveAsTheDropMessageWithTheProgramsPaths) {
  test_support::TempDir temp;
  const std::filesystem::path image = temp.path() / "\xe7\x94\xbb\xe5\x83\x8f.png";  // 画像.png
  QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(image.string()), "PNG");
  const std::filesystem::path text = temp.write("notes.png.txt", "not a picture");
  std::vector<std::string> paths;
  bool shift = false;
  platform::LParam point = 0;
  window.on_message = [&](WindowHandle, platform::Message m, platform::WParam w,
                          platform::LParam l) -> std::optional<platform::LResult> {
    if (m != platform::wm::drop_files) return std::nullopt;
    // Paths and key state are taken while the message is being handled; the checks run after the
    // drop has returned.
    paths = platform::dropped_files_of(w)->paths;
    shift = platform::key_down(platform::kVkShift);
    point = l;
    return 0;
  };
  const auto drop = [&](const std::filesystem::path& file, Qt::KeyboardModifiers keys) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&host, &enter);
    // Qt passes a drop on to the widget that accepted the drag enter, so the enter has to be sent
    // first.
    QDropEvent dropped(QPointF(30, 40), Qt::CopyAction, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&host, &dropped);
    return std::make_pair(enter.isAccepted(), dropped.isAccepted());
  };

  EXPECT_EQ(drop(image, Qt::ShiftModifier), std::make_pair(true, true));
  ASSERT_EQ(paths.size(), 1u);
  // In Shift-JIS the first character is 89 E6 and the second 91 9C, so six UTF-8 bytes become
  // four.
  EXPECT_NE(paths[0].find("\x89\xe6\x91\x9c.png"), std::string::npos) << "Shift-JIS name";
  EXPECT_EQ(paths[0].find('/'), std::string::npos);
  EXPECT_TRUE(shift);
  EXPECT_EQ(point, platform::pack_point(30, 40));

  // A file manager escapes a name's bytes; one that is not UTF-8 is found.
  const std::filesystem::path byte_name = temp.path() / "p\xff.png";
  // The byte FF never occurs in UTF-8 and would be lost in a QString, so the list below is set as
  // raw bytes, with %FF for it, and not through setUrls.
  std::filesystem::copy_file(image, byte_name);
  QMimeData escaped;
  escaped.setData(QStringLiteral("text/uri-list"),
                  QByteArray::fromStdString("file://" + temp.path().string() + "/p%FF.png\r\n"));
  QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &escaped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&host, &enter);
  QDropEvent dropped(QPointF(30, 40), Qt::CopyAction, &escaped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&host, &dropped);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(platform::find_path(paths[0]), byte_name);

  // Anything but an image goes on to the parent widget.
  paths.clear();
  EXPECT_EQ(drop(text, {}), std::make_pair(false, false));
  EXPECT_TRUE(paths.empty());
  // Drops set the shared key state from their modifiers, so it is cleared for the tests that
  // follow.
  platform::release_all_keys();
}

}  // namespace
