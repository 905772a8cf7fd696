// The key poll on a real X display (Xvfb when there is none): a key held
// on the server through the XTEST extension shows in the input state after
// a poll, and its release clears it again; offscreen the injected state
// stands.
#include <gtest/gtest.h>

// Qt before Xlib, whose macros (Status, Bool) Qt's headers refuse.
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "platform/input_state.h"
#include "platform/key_poll.h"
#include "platform/qt/window_key_poll.h"

namespace {

using namespace platform;

class WindowKeyPollOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under an X display";
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    display = x11->display();
    connection = x11->connection();
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  }
  void TearDown() override {
    for (KeySym sym : {XK_Escape, XK_Shift_L}) press(sym, false);
    set_key_poll(nullptr);
    release_all_keys();
  }
  // Holds or lets go of a key on the server, and waits until it took it.
  void press(KeySym sym, bool down) {
    const xcb_keycode_t code = static_cast<xcb_keycode_t>(XKeysymToKeycode(display, sym));
    ASSERT_NE(code, 0);
    xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root, 0, 0, 0);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  }

  Display* display = nullptr;
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
};

TEST_F(WindowKeyPollOnX, HeldKeysShowAfterAPollAndReleasesClearThem) {
  release_all_keys();
  press(XK_Escape, true);
  EXPECT_FALSE(key_down(kVkEscape));  // nothing processed the press
  ASSERT_TRUE(qt::poll_window_keys());
  EXPECT_TRUE(key_down(kVkEscape));
  EXPECT_FALSE(key_down(kVkShift));

  press(XK_Shift_L, true);
  press(XK_Escape, false);
  qt::install_window_key_poll();
  poll_keys();
  EXPECT_FALSE(key_down(kVkEscape));
  EXPECT_TRUE(key_down(kVkShift));
}

TEST_F(WindowKeyPollOnX, AnInjectedStateIsOverwrittenByTheServersState) {
  set_key_down(kVkEscape, true);  // the server holds nothing
  ASSERT_TRUE(qt::poll_window_keys());
  EXPECT_FALSE(key_down(kVkEscape));
}

}  // namespace
