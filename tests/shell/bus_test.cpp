// The message bus: the frame passes its range on to the view, refresh
// requests and broadcasts reach only the open tool windows, status texts
// are cut, close requests and the outside client's handshake.
#include <QDialog>
#include <QLabel>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/slots/frame_rect.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/tool_window_doubles.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// A plain window that records what it is sent: an outside client.
class FakeClient {
 public:
  // The window procedure captures this, so the object must stay where it was built for as long as
  // the window lives.
  FakeClient() {
    platform::WindowDesc desc;
    desc.proc = [this](platform::WindowHandle h, platform::Message m, platform::WParam w, platform::LParam l) {
      // Messages below 0x5000, such as those of window creation, are left out so that size checks
      // count the program's own messages.
      if (m >= 0x5000) seen.push_back({m, w, l});
      return platform::default_window_proc(h, m, w, l);
    };
    handle = platform::create_window(desc);
  }
  // Runs before seen is destroyed, so a message recorded during the teardown still has a vector to
  // land in.
  ~FakeClient() { platform::destroy_window(handle); }
  platform::WindowHandle handle;
  std::vector<shell_test::SeenMessage> seen;
};

// Opens four recording windows in the view's slots plus one stray that has no slot. fakes holds
// plain pointers for inspection; ownership lies with the slots and with stray, and an unused entry
// stays null.
class Bus : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), 1);
    for (int slot : {kSlotTree, kSlotPose, kSlotAttribute, kSlotLight, kSlotExcom}) {
      auto window = std::make_unique<shell_test::RecordingToolWindow>(ToolWindowContext{&frame(), {}, &xview(), 0});
      window->dialog().show();
      set_frame_rect(window->dialog(), {10, 20, 110, 70});
      // Taken before the moves below empty window.
      fakes[slot] = window.get();
      // The EX commander is made but not in its slot.
      if (slot != kSlotExcom) {
        view().tool_windows()[slot].window = std::move(window);
        view().tool_windows()[slot].shown = 1;
      } else {
        stray = std::move(window);
      }
    }
  }
  platform::LResult to_frame(platform::Message m, platform::WParam w, platform::LParam l) {
    return platform::send_message(frame().window(), m, w, l);
  }
  shell_test::RecordingToolWindow* fakes[kSlotCount] = {};
  std::unique_ptr<shell_test::RecordingToolWindow> stray;
};

TEST_F(Bus, NotifyTextRebuildsTheTreeAndRefreshesOnlyThePoseWindow) {
  // The third number, 2, arrives as the tree's l, while w is the root though the second number is
  // 0. The zeros after the fourth number refresh nothing.
  std::string text = "21779,0,2,21777,0,0,0,0,0,0";
  to_frame(JCOM_NOTIFY, 0, reinterpret_cast<platform::LParam>(text.c_str()));
  ASSERT_EQ(fakes[kSlotTree]->seen.size(), 1u);
  EXPECT_EQ(fakes[kSlotTree]->seen[0].message, JCOM_REFRESH_TREE);
  EXPECT_EQ(fakes[kSlotTree]->seen[0].w, reinterpret_cast<platform::WParam>(xview().root));
  EXPECT_EQ(fakes[kSlotTree]->seen[0].l, 2);
  ASSERT_EQ(fakes[kSlotPose]->seen.size(), 1u);
  EXPECT_EQ(fakes[kSlotPose]->seen[0].message, JCOM_REFRESH_POSE);
  EXPECT_TRUE(fakes[kSlotAttribute]->seen.empty());
  EXPECT_TRUE(fakes[kSlotLight]->seen.empty());

  // Ten zeros ask for nothing, so the tree stays at one message; the text after it has just four
  // numbers and still reaches the attribute window.
  std::string zeros = "0,0,0,0,0,0,0,0,0,0";
  to_frame(JCOM_NOTIFY, 0, reinterpret_cast<platform::LParam>(zeros.c_str()));
  std::string short_text = "0,0,0,21778";  // the missing values are 0
  to_frame(JCOM_NOTIFY, 0, reinterpret_cast<platform::LParam>(short_text.c_str()));
  EXPECT_EQ(fakes[kSlotTree]->seen.size(), 1u);
  ASSERT_EQ(fakes[kSlotAttribute]->seen.size(), 1u);
  EXPECT_EQ(fakes[kSlotAttribute]->seen[0].message, JCOM_REFRESH_ATTR);
}

TEST_F(Bus, TheStandardRefreshReachesEveryOpenWindowInOrderAndSkipsClosedOnes) {
  // One message for each window in a slot; the stray is shown as well but is not reached.
  view().StandardRefresh();
  EXPECT_EQ(fakes[kSlotTree]->seen.size(), 1u);
  EXPECT_EQ(fakes[kSlotTree]->seen[0].l, 2);
  for (int slot : {kSlotPose, kSlotAttribute, kSlotLight}) EXPECT_EQ(fakes[slot]->seen.size(), 1u) << slot;
  EXPECT_TRUE(fakes[kSlotExcom]->seen.empty()) << "a window not in its slot hears nothing";
  // The tree takes the sender's values; the others are only told to look.
  to_frame(JCOM_REFRESH_TREE, 7, 9);
  to_frame(JCOM_REFRESH_LIGHT, 7, 9);
  EXPECT_EQ(fakes[kSlotTree]->seen.back().w, 7u);
  EXPECT_EQ(fakes[kSlotTree]->seen.back().l, 9);
  EXPECT_EQ(fakes[kSlotLight]->seen.back().w, 0u);
}

TEST_F(Bus, StatusTextShowsAtMost255BytesAndANullTextIsIgnored) {
  const std::string long_text(300, 'a');
  to_frame(JCOM_STATUS_TEXT, 0, reinterpret_cast<platform::LParam>(long_text.c_str()));
  EXPECT_EQ(frame().status_text(), std::string(255, 'a'));
  EXPECT_EQ(frame().status_pane(0)->text().toStdString(), std::string(255, 'a'));
  // A null leaves the 255 bytes of the last text standing instead of clearing them.
  to_frame(JCOM_STATUS_TEXT, 0, 0);
  EXPECT_EQ(frame().status_text(), std::string(255, 'a'));
}

TEST_F(Bus, TheViewsStatusTextReachesThePaneAsCp932AndReadsAsJapanese) {
  xview().Redraw(0);
  const std::string& bytes = frame().status_text();
  // The raw status text is checked as bytes; the pane's text comes back from toStdString as UTF-8,
  // so the literals below can be compared with it directly.
  EXPECT_NE(bytes.find("\x96\xda\x8a\xd4("), std::string::npos) << "目間 in CP932";
  EXPECT_EQ(bytes.find("目間"), std::string::npos) << "no UTF-8 in the program's text";
  const std::string shown = frame().status_pane(0)->text().toStdString();
  EXPECT_NE(shown.find(" レンズ["), std::string::npos) << shown;
  EXPECT_NE(shown.find("]目間("), std::string::npos) << shown;
  EXPECT_NE(shown.find(")→注視("), std::string::npos) << shown;
}

TEST_F(Bus, SearchNextFromAnySenderSelectsTheNextMatch) {
  for (int i = 0; i < 3; ++i) {
    const double corner[3] = {i * 1000.0, 0, 0};
    xview().CreateBoxTrunk(corner, 100, 100, 100, 0, 0xFF);
  }
  for (int i : {1, 3}) xview().GetTrunk(i)->PutAttribute("room", "A", nullptr, 1);
  xview().search_name = "room";
  xview().search_value = "A";
  // Trunks 1 and 3 carry the attribute: 2 is passed over, and after 3 the search wraps to 1.
  for (int expected : {1, 3, 1}) {
    to_frame(JCOM_SEARCH_NEXT, 0, 0);
    EXPECT_EQ(xview().selection[0], expected);
  }
}

TEST_F(Bus, CloseRequestsCloseOpenWindowsAndLeaveClosedOnesAlone) {
  to_frame(0x5604, 0, 0);  // the search window is not open
  EXPECT_FALSE(std::filesystem::exists(settings_file())) << "nothing is written for a closed window";
  // Kept in a local, so the check after the close need not go through a window that is gone.
  const platform::WindowHandle tree = fakes[kSlotTree]->handle();
  to_frame(0x5605, 0, 0);  // the tree
  EXPECT_FALSE(platform::is_window(tree));
  EXPECT_FALSE(view().tool_windows()[kSlotTree].open());
  EXPECT_EQ(view().tool_windows()[kSlotTree].shown, 0);
  // Closing writes the window's rectangle, the one set in SetUp, under its own section.
  EXPECT_NE(settings_text().find("[tree-window]\r\nwin_rect=10,20,110,70\r\n"), std::string::npos) << settings_text();
  view().StandardRefresh();
  // The pose window still gets the refresh after the tree's slot has emptied, and had heard
  // nothing of either close request.
  EXPECT_EQ(fakes[kSlotPose]->seen.size(), 1u);
}

TEST_F(Bus, AnOutsideClientIsToldTheMainViewWindow) {
  FakeClient client;
  // The client passes its handle in w, and the answer returns to that window as the same message,
  // with the view's main window in w and -1 in l.
  to_frame(JCOM_QUERY_VIEW, platform::to_wparam(client.handle), 0);
  ASSERT_EQ(client.seen.size(), 1u);
  EXPECT_EQ(client.seen[0].message, JCOM_QUERY_VIEW);
  EXPECT_EQ(client.seen[0].w, platform::to_wparam(xview().main_window));
  EXPECT_EQ(client.seen[0].l, -1);
}

TEST_F(Bus, FrameFollowsItsMoveWithTheOpenToolWindowsWhenAsked) {
  // Fixes the starting point at (100, 100). The next move is then (10, 20), which takes the tree
  // from (10, 20) to (20, 40).
  frame().OnMove(100, 100);
  view().follow_frame = 1;
  frame().OnMove(110, 120);
  EXPECT_EQ(fakes[kSlotTree]->dialog().pos().x(), 20);
  EXPECT_EQ(fakes[kSlotTree]->dialog().pos().y(), 40);
  view().follow_frame = 0;
  // With following off, a jump of (-110, -120) leaves the tree's x at 20.
  frame().OnMove(0, 0);
  EXPECT_EQ(fakes[kSlotTree]->dialog().pos().x(), 20);
}

}  // namespace
