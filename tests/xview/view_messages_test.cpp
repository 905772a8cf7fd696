/*
 * Sends messages to a view's windows and checks what its owner receives and how the view's own
 * state changes. Input and unhandled codes travel from the view window to the owner, which records
 * them in order. Other tests call the layout and stereo methods directly and read the window
 * rectangles back. Counts and indexes into the record rely on the fixture starting each test with
 * an empty one.
 */
#include <gtest/gtest.h>

#include "common/media/mmtimer.h"
#include "platform/window/message_queue.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

class ViewMessages : public ::testing::Test {
 protected:
  // Building the view already sends messages to the owner; they are delivered and dropped here so
  // that a test counts only its own.
  void SetUp() override {
    platform::pump_messages();
    owner.received.clear();
  }
  // The owner is declared before the view, so it exists when the view takes its handle and
  // outlives it.
  OwnerWindow owner{800, 600};
  XView view{owner.handle(), nullptr};
};

TEST_F(ViewMessages, StandardMessagesOfBothWindowsReachTheOwnerFirst) {
  const platform::LParam point = platform::pack_point(30, 40);
  platform::send_message(view.second_window, platform::wm::left_button_down, platform::mouse_keys::left_button, point);
  ASSERT_EQ(owner.received.size(), 1u);
  // The owner gets the standard code raised by 0x5000: button down 0x201 arrives as 0x5201, mouse
  // move 0x200 as 0x5200.
  EXPECT_EQ(owner.received[0].message, 0x5201u);
  EXPECT_EQ(owner.received[0].l, point);
  EXPECT_EQ(view.last_input_window, view.second_window);
  EXPECT_EQ(view.press_pending, 0) << "the second window starts no mouse handling";

  platform::send_message(view.main_window, platform::wm::left_button_down, platform::mouse_keys::left_button, point);
  EXPECT_EQ(owner.received.back().message, 0x5201u);
  EXPECT_EQ(view.press_pending, 1);
  // Any move drops the pending press, even this one to the very same point.
  platform::send_message(view.main_window, platform::wm::mouse_move, 0, point);
  EXPECT_EQ(owner.received.back().message, 0x5200u);
  EXPECT_EQ(view.press_pending, 0);
  EXPECT_EQ(view.last_input_window, view.main_window);
}

TEST_F(ViewMessages, CodesWithoutAHandlerReachTheOwnerWithTheWindow) {
  // 0x5FFE is the last code passed on; 0x5FFF and 0x4FFF below lie just outside the range. The
  // window handle replaces the first parameter, so 77 is lost while 99 arrives.
  for (platform::Message code : {JCOM_WIN_LAYOUT_A, platform::Message{0x5761}, platform::Message{0x5FFE}}) {
    owner.received.clear();
    platform::send_message(view.main_window, code, 77, 99);
    ASSERT_EQ(owner.received.size(), 1u) << std::hex << code;
    EXPECT_EQ(owner.received[0].message, code);
    EXPECT_EQ(platform::window_from_param(owner.received[0].w), view.main_window);
    EXPECT_EQ(owner.received[0].l, 99);
  }
  owner.received.clear();
  EXPECT_EQ(platform::send_message(view.main_window, 0x4FFF, 1, 2), 0);
  EXPECT_EQ(platform::send_message(view.main_window, 0x5FFF, 1, 2), 0);
  EXPECT_TRUE(owner.received.empty()) << "codes outside the view range are answered 0";
}

TEST_F(ViewMessages, RefreshRequestCarriesTenIntegers) {
  view.NotifyOwner(JCOM_REFRESH_TREE, 0, 2, JCOM_REFRESH_POSE, 0, 0, 0, 0, 0, 0);
  ASSERT_EQ(owner.with(JCOM_NOTIFY).size(), 1u);
  EXPECT_EQ(owner.with(JCOM_NOTIFY)[0].text, "21779,0,2,21777,0,0,0,0,0,0");
  EXPECT_EQ(owner.with(JCOM_NOTIFY)[0].w, 0u);
  // With the switch on, the first number is sent as 0 and the other nine stay as given.
  view.notification_switch = 1;
  view.NotifyOwner(JCOM_REFRESH_TREE, 3, 0, JCOM_REFRESH_ATTR, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(owner.with(JCOM_NOTIFY)[1].text, "0,3,0,21778,0,0,0,0,0,0");
}

TEST_F(ViewMessages, BackgroundColourRedrawsAndPauseResumesTheTimer) {
  platform::send_message(view.main_window, JCOM_SET_BACK_COLOR, 0, 0x336699);
  EXPECT_EQ(view.BackgroundColour(), 0x336699);
  EXPECT_EQ(owner.with(JCOM_STATUS_TEXT).size(), 1u);

  // A restart starts the timer only after a pause, and it leaves the pause stamp empty again.
  platform::send_message(view.main_window, JCOM_PLAY_RESTART);
  EXPECT_FALSE(mmtimer_running(view.timer_slot)) << "no pause: the timer stays as it is";
  platform::send_message(view.main_window, JCOM_PLAY_POSE);
  platform::send_message(view.main_window, JCOM_PLAY_RESTART);
  EXPECT_TRUE(mmtimer_running(view.timer_slot));
  EXPECT_EQ(view.pause_stamp, platform::LocalTime{});
  platform::send_message(view.main_window, JCOM_PLAY_STOP);
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
}

TEST_F(ViewMessages, LayoutPlacesTheWindowsInsideTheMargins) {
  view.SetWindowLayout(10, 20, 10, 20, 0, 0);
  view.LayoutWindows(0, 800, 600);
  // The margins come off both sides: 800 - 10 - 10 = 780 and 600 - 20 - 20 = 560. Outside
  // side-by-side stereo the second window is parked off screen at one pixel.
  EXPECT_EQ(platform::window_rect(view.main_window), (platform::WindowRect{10, 20, 780, 560}));
  EXPECT_EQ(platform::window_rect(view.second_window), (platform::WindowRect{-10, -10, 1, 1}));
  EXPECT_EQ(view.projection->screen_width, 780);
  EXPECT_EQ(view.projection->window_pixel_height, 560);
  EXPECT_DOUBLE_EQ(view.WindowScale(), 0.56);

  // The window is resized behind the view's back; a layout that really ran would set it to 780
  // again.
  platform::move_window(view.main_window, {0, 0, 5, 5});
  view.LayoutWindows(0, 800, 600);
  EXPECT_EQ(platform::window_rect(view.main_window).width, 5) << "the same size lays out nothing";
}

TEST_F(ViewMessages, SideBySideStereoHalvesTheWidth) {
  view.SetWindowLayout(0, 0, 0, 0, 0, 0);
  view.LayoutWindows(0, 1000, 600);
  // The cycle lays the windows out by itself, although the owner's size has not changed. Four
  // steps lead back to mode 0, and only the first form uses the second window.
  view.CycleStereoMode();
  EXPECT_EQ(platform::window_rect(view.main_window), (platform::WindowRect{0, 0, 500, 600}));
  EXPECT_EQ(platform::window_rect(view.second_window), (platform::WindowRect{500, 0, 500, 600}));
  view.CycleStereoMode();
  EXPECT_EQ(platform::window_rect(view.main_window), (platform::WindowRect{0, 0, 1000, 600}));
  EXPECT_EQ(platform::window_rect(view.second_window), (platform::WindowRect{-10, -10, 1, 1}));
  view.CycleStereoMode();
  view.CycleStereoMode();
  EXPECT_EQ(view.stereo_mode, 0);
}

TEST_F(ViewMessages, FixedSizesAndEmptyOwnersAreRespected) {
  view.SetWindowLayout(5, 5, 5, 5, 300, 200);
  view.LayoutWindows(0, 0, 600);
  // 64 is the width the window had before any layout.
  EXPECT_EQ(platform::window_rect(view.main_window).width, 64) << "an empty owner lays out nothing";
  view.LayoutWindows(0, 800, 600);
  // The fixed 300 x 200 wins over the 790 x 590 that the margins would leave.
  EXPECT_EQ(platform::window_rect(view.main_window), (platform::WindowRect{5, 5, 300, 200}));
}

TEST(CommentWindow, MouseOverAnyCommentWindowHidesTheFirstViewsComment) {
  OwnerWindow owner;
  XView first(owner.handle(), nullptr);
  XView preview(owner.handle(), nullptr);
  platform::move_window(first.comment_window, {40, 50, 128, 64});
  // A non-null value is needed here, or the check for null at the end would prove nothing.
  first.comment_object = reinterpret_cast<XLeaves*>(&first);  // only compared, never used
  // The move goes to the second view's window, yet it is the first view's comment that is moved
  // away, keeping its size.
  platform::send_message(preview.comment_window, platform::wm::mouse_move, 0, 0);
  EXPECT_EQ(platform::window_rect(first.comment_window), (platform::WindowRect{-5000, -5000, 128, 64}));
  EXPECT_EQ(first.comment_object, nullptr);
}

}  // namespace
