// The tool-window slots: toggles that make, place, show, refresh and close
// the windows, their keys in the settings file, the frame brought back onto
// a work area, layout files, the two arrangements and the frame followed.
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/qt/work_area.h"
#include "platform/text_codec.h"
#include "platform/window/message_queue.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/slots/frame_rect.h"
#include "shell/slots/slot_commands.h"
#include "shell/slots/tool_window_factories.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/tool_window_doubles.h"
#include "xview/core/xview.h"

// Rectangles compared and printed by the assertions.
bool operator==(const IniRect& a, const IniRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Writes the same left,top,right,bottom form as the win_rect key, so tests stream a rectangle
// straight into settings text and compare it with what was saved.
std::ostream& operator<<(std::ostream& out, const IniRect& r) {
  return out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

namespace {

using shell_test::recording_window;
using shell_test::RecordingToolWindow;
using shell_test::ToolWindowMakers;

// Binary mode keeps the \r\n line ends that the assertions look for. A file that cannot be opened
// reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Asked for at each use rather than assumed, so the expected rectangles follow the screen the
// tests run on.
IniRect work_area() { return ini_rect(platform::qt::work_area_at(0, 0)); }

// Runs the program with recording doubles in place of the real tool windows. The makers are
// registered when the fixture is built, before a test starts the program, so each window the slots
// open is a double whose messages, font size and show count can be read.
class Slots : public shell_test::ShellTest {
 protected:
  // Starts with a settings file beside the program.
  void start_with(const std::string& settings) {
    // start() resizes the frame to 320 x 240 after the program is up. Tests that check the frame's
    // own size use start_program() instead.
    write_beside_program("kobu.ini", settings);
    ASSERT_EQ(start(), 1);
  }
  // Starts as the program starts, with these settings beside the program
  // and none saved by a run before; the frame keeps the size it came up with.
  void start_program(const std::string& settings) {
    // The running program goes first, so nothing it might write while ending can land in the
    // settings file after its removal. Removing a file that does not exist is no error here.
    app.reset();
    std::filesystem::remove(settings_file());
    write_beside_program("kobu.ini", settings);
    app = std::make_unique<KobuApp>();
    ASSERT_EQ(app->InitInstance({}), 1);
  }
  // Ends the run as the close box does, the settings saved; gives the
  // frame's rectangle as the quit wrote it.
  std::string quit() {
    // Closing must come before the reset, as it is the close that saves the settings; afterwards
    // frame() and view() may not be used until the next start.
    EXPECT_TRUE(frame().close());
    app.reset();
    const std::string text = settings_text();
    const auto section = text.find("[mainframe-window]");
    // The search starts at the frame's section, since other sections have a win_rect key as well.
    // If the section was not found, the search from npos finds nothing either and the result is
    // empty.
    const auto key = text.find("win_rect=", section);
    if (section == std::string::npos || key == std::string::npos) return "";
    // The value starts after the nine characters of "win_rect=" and runs up to the carriage
    // return.
    return text.substr(key + 9, text.find('\r', key) - key - 9);
  }
  ToolWindowSlots& windows() { return view().tool_windows(); }
  // The slot must be open: its window pointer is dereferenced without a check.
  QDialog& dialog(int slot) { return windows()[slot].window->dialog(); }
  IniRect place(int slot) { return frame_rect(dialog(slot)); }
  bool run(int id) { return frame().commands().Run(id); }

  // One double for each tool window; the frame's slot has none, as the program makes the frame
  // itself.
  ToolWindowMakers makers{kSlotTree,  kSlotAttribute, kSlotPose,  kSlotSearch,
                          kSlotGoods, kSlotFixtures,  kSlotLight, kSlotExcom};
};

// Tests the placing rule by itself, without a program. The top left corner decides: on the area,
// its far edges included, the frame is moved and then cut to fit; off it, the frame takes the
// whole area. For 1000,900,2000,1100 the right side is 620 over and the bottom 26 over, so the
// corner moves to 380,874 and the 1000 x 200 size is kept.
TEST(FrameOnWorkArea, CornerOffTakesTheAreaElseTheFrameIsMovedThenCutToLieInside) {
  // 1280 x 1024 away from the origin, so that sides mixed up show.
  const IniRect area{100, 50, 1380, 1074};
  const struct {
    IniRect saved, expected;
  } cases[] = {
      {{200, 150, 600, 450}, {200, 150, 600, 450}},            // inside
      {area, area},                                            // exactly the area fits
      {{780, 674, 1380, 1074}, {780, 674, 1380, 1074}},        // ending on the area's edges
      {{781, 675, 1381, 1075}, {780, 674, 1380, 1074}},        // a pixel over: moved back
      {{101, 51, 1381, 1075}, area},                           // the area's size, a pixel off
      {{100, 50, 1381, 500}, {100, 50, 1380, 500}},            // a pixel wider: cut
      {{100, 50, 600, 1075}, {100, 50, 600, 1074}},            // a pixel taller: cut
      {{110, 60, 6510, 4930}, area},                           // moved to the area, then cut
      {{1000, 900, 2000, 1100}, {380, 874, 1380, 1074}},       // moved left and up
      {{1380, 1074, 1780, 1374}, {980, 774, 1380, 1074}},      // corner on the far edges: in
      {{1381, 60, 1781, 360}, area},                           // corner off on each side
      {{99, 60, 499, 360}, area},
      {{110, 49, 510, 349}, area},
      {{110, 1075, 510, 1375}, area},
  };
  for (const auto& c : cases) EXPECT_EQ(frame_on_work_area(c.saved, area), c.expected) << c.saved;
  // With an empty area there is nothing to fit into, so the rectangle comes back as it was, even
  // one this large.
  EXPECT_EQ(frame_on_work_area({10, 10, 6410, 4880}, IniRect{}), (IniRect{10, 10, 6410, 4880})) << "no screen";
}

// Corners one pixel outside the left, top and right edges are tried along with one far away; each
// makes the frame take the work area. The last case lies inside and must come back unchanged.
TEST_F(Slots, AFrameLeftOffEveryScreenComesBackOverTheWorkArea) {
  const IniRect area = work_area();
  // An empty work area would leave saved rectangles as they are, and the cases below would mean
  // nothing.
  ASSERT_GT(area.right, area.left);
  const struct {
    int left, top;
    bool kept;
  } cases[] = {{5000, 5000, false},        {area.left - 1, area.top, false},   {area.left, area.top - 1, false},
               {area.right + 1, 10, false}, {30, 40, true}};
  for (const auto& c : cases) {
    app.reset();
    start_with("[mainframe-window]\r\nmado_show=1\r\nwin_rect=" + std::to_string(c.left) + "," +
               std::to_string(c.top) + "," + std::to_string(c.left + 400) + "," + std::to_string(c.top + 300) +
               "\r\n");
    const IniRect expected = c.kept ? IniRect{c.left, c.top, c.left + 400, c.top + 300} : area;
    EXPECT_EQ(windows()[kSlotFrame].rect, expected) << c.left << "," << c.top;
    // Just the position is compared, because start() has already changed the frame's size; the
    // slot keeps the rectangle as it was placed.
    EXPECT_EQ(frame().pos(), QPoint(expected.left, expected.top)) << c.left << "," << c.top;
  }
}

// Unlike the test before, this checks the frame's real outer rectangle. The first case is far too
// large and is cut to the area. The second has its corner exactly on the area's far corner, which
// still counts as on it, so the 400 x 300 frame is moved back inside.
TEST_F(Slots, AFrameSavedOutsideTheWorkAreaStartsInsideIt) {
  const IniRect area = work_area();
  ASSERT_GT(area.right, area.left);
  const struct {
    IniRect saved, expected;
  } cases[] = {
      {{10, 10, 6410, 4880}, area},
      {{area.right, area.bottom, area.right + 400, area.bottom + 300},
       {area.right - 400, area.bottom - 300, area.right, area.bottom}},
  };
  for (const auto& c : cases) {
    app.reset();
    std::ostringstream settings;
    settings << "[mainframe-window]\r\nmado_show=1\r\nwin_rect=" << c.saved << "\r\n";
    write_beside_program("kobu.ini", settings.str());
    // Started as the program starts, the frame kept at the size it came up with.
    app = std::make_unique<KobuApp>();
    ASSERT_EQ(app->InitInstance({}), 1);
    // The slot's record and the real window must agree, otherwise the next save would write a
    // place the frame never had.
    EXPECT_EQ(windows()[kSlotFrame].rect, c.expected) << c.saved;
    EXPECT_EQ(frame_rect(frame()), c.expected) << c.saved;
    const QRect screen = frame().screen()->geometry();
    // The frame geometry includes the title bar and borders, so this also catches decorations that
    // stick out over the screen.
    EXPECT_TRUE(screen.contains(frame().frameGeometry())) << c.saved << " on " << screen.width() << "x"
                                                          << screen.height();
  }
}

// A saved frame smaller than the window's minimum in either direction, or one whose text gives no
// usable rectangle, is ignored, and the frame comes up as if nothing were saved. Each case also
// goes through a quit and a second start, to show that the rectangle written is the one that was
// on screen and that reading it back changes nothing.
TEST_F(Slots, AFrameSavedTooSmallToUseStartsAsOnAFirstRunAndTheQuitSavesItSo) {
  // Empty settings give the reference rectangle that the rejected cases must come back to.
  start_program("");
  const IniRect first_run = frame_rect(frame());
  // The smallest frame the window system lets the frame have.
  const QSize least = frame_size_of(frame(), frame().minimumSize());
  const IniRect area = work_area();
  // The largest kept case ends 60 pixels plus the minimum size from the area's corner (20 + 40
  // across, 30 + 30 down). These checks make sure that it fits without being moved or cut.
  ASSERT_LT(least.width(), area.right - area.left - 60);
  ASSERT_LT(least.height(), area.bottom - area.top - 60);
  std::ostringstream normal, at_least, narrower, lower;
  // 40 pixels wider and 30 taller than the minimum, so clearly kept. The next three sit on the
  // limit: exactly the minimum, one pixel narrower and one pixel lower.
  normal << area.left + 20 << "," << area.top + 30 << "," << area.left + 20 + least.width() + 40 << ","
         << area.top + 30 + least.height() + 30;
  at_least << area.left + 50 << "," << area.top + 40 << "," << area.left + 50 + least.width() << ","
           << area.top + 40 + least.height();
  narrower << area.left + 50 << "," << area.top + 40 << "," << area.left + 50 + least.width() - 1 << ","
           << area.top + 40 + least.height();
  lower << area.left + 50 << "," << area.top + 40 << "," << area.left + 50 + least.width() << ","
        << area.top + 40 + least.height() - 1;
  // Besides the limit cases: an empty rectangle, one whose right and bottom lie before its left
  // and top, one that is not numbers, and one with extreme values whose width does not fit an int.
  const struct {
    std::string saved;
    bool kept;
  } cases[] = {{normal.str(), true}, {at_least.str(), true}, {narrower.str(), false}, {lower.str(), false},
               {"0,0,0,0", false},   {"100,100,50,50", false}, {"a,b,c,d", false},
               {"2147483647,2147483647,-2147483648,5", false}};
  for (const auto& c : cases) {
    start_program("[mainframe-window]\r\nmado_show=1\r\nwin_rect=" + c.saved + "\r\n");
    const IniRect started = frame_rect(frame());
    if (c.kept) {
      std::ostringstream shown;
      shown << started;
      EXPECT_EQ(shown.str(), c.saved);
    } else {
      EXPECT_EQ(started, first_run) << c.saved;
    }
    EXPECT_EQ(windows()[kSlotFrame].rect, started) << c.saved;
    // Built from a width and a height because IniRect's right and bottom lie one past the last
    // pixel, while QRect's own right() and bottom() are the last pixel.
    const QRect on = QRect(started.left, started.top, started.right - started.left, started.bottom - started.top);
    EXPECT_TRUE(frame().screen()->availableGeometry().contains(on)) << c.saved << " started at " << started;
    // This ends the program, so the rectangle it had was taken above. The text written is then fed
    // to a new run, which must come up in the same place.
    const std::string written = quit();
    std::ostringstream expected;
    expected << started;
    EXPECT_EQ(written, expected.str()) << c.saved;
    start_program("[mainframe-window]\r\nmado_show=1\r\nwin_rect=" + written + "\r\n");
    EXPECT_EQ(frame_rect(frame()), started) << c.saved << ", started again from " << written;
  }
}

TEST_F(Slots, AFirstRunKeepsTheFrameAsTheProgramMadeItAndOpensNoToolWindow) {
  ASSERT_EQ(start(), 1);
  const IniRect& f = windows()[kSlotFrame].rect;
  EXPECT_GT(f.right - f.left, 200) << "not the 200 x 100 of a slot never saved";
  EXPECT_GT(f.bottom - f.top, 100);
  // Counting from 1 passes over the frame's own slot.
  for (int slot = 1; slot < kSlotCount; ++slot) EXPECT_FALSE(windows()[slot].open()) << slot;
}

// The width of these rectangles, 2147483647 - (-2147483648) = 4294967295, overflows an int, so the
// values have to be limited as they are read, before sizes are worked out from them.
TEST_F(Slots, RectanglesFromAFileAreHeldInRange) {
  start_with(
      "[mainframe-window]\r\nwin_rect=-2147483648,-2147483648,2147483647,2147483647\r\n"
      "[tree-window]\r\nwin_rect=-2147483648,0,2147483647,2147483647\r\n");
  // The frame's corner is off the area, so it takes the whole of it.
  EXPECT_EQ(windows()[kSlotFrame].rect, work_area());
  windows().Show(kSlotTree, 1);
  ASSERT_TRUE(windows()[kSlotTree].open());
  EXPECT_EQ(windows()[kSlotTree].rect, work_area()) << "cut to the work area it is kept on";
}

// Tool windows follow another rule than the frame: a corner off the area does not make them fill
// it, they are moved by the least distance that brings them inside. Each axis is handled by
// itself, so 5000,-5000 ends at the right edge and the top with its 200 x 100 size intact.
TEST_F(Slots, AWindowOpensInsideTheWorkAreaKeepingItsSizeWhereItFits) {
  const IniRect area = work_area();
  const int w = 200, h = 100;
  const struct {
    int left, top;
    IniRect expected;
  } cases[] = {
      {area.right - w, area.bottom - h, {area.right - w, area.bottom - h, area.right, area.bottom}},
      {area.right - w + 1, area.bottom - h + 1, {area.right - w, area.bottom - h, area.right, area.bottom}},
      {area.left - 1, area.top - 1, {area.left, area.top, area.left + w, area.top + h}},
      {area.left, area.top, {area.left, area.top, area.left + w, area.top + h}},
      {5000, -5000, {area.right - w, area.top, area.right, area.top + h}},
  };
  for (const auto& c : cases) {
    app.reset();
    start_with("[pose-window]\r\nwin_rect=" + std::to_string(c.left) + "," + std::to_string(c.top) + "," +
               std::to_string(c.left + w) + "," + std::to_string(c.top + h) + "\r\n");
    windows().Show(kSlotPose, 1);
    // Both the dialog's place and the slot's record are checked, since a window moved on opening
    // must be remembered where it really is.
    EXPECT_EQ(place(kSlotPose), c.expected) << c.left << "," << c.top;
    EXPECT_EQ(windows()[kSlotPose].rect, c.expected);
  }
}

// Follows one window through its toggle: opened at the saved place with the saved font size,
// opened again while open, then closed with its current place and font size written back.
TEST_F(Slots, ATogglePlacesShowsAndRefreshesItsWindowOnceAndClosesWritingItsKeys) {
  start_with("[tree-window]\r\nwin_rect=40,50,240,150\r\nm_edit_fontsize=31\r\n");
  EXPECT_TRUE(run(cmd::kShowTree));
  RecordingToolWindow* tree = recording_window(view(), kSlotTree);
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(dialog(kSlotTree).isVisible());
  EXPECT_TRUE(dialog(kSlotTree).windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(dialog(kSlotTree).parentWidget(), &frame());
  EXPECT_EQ(place(kSlotTree), (IniRect{40, 50, 240, 150}));
  EXPECT_EQ(tree->font_size, 31);
  EXPECT_EQ(windows()[kSlotTree].shown, 1);
  EXPECT_TRUE(frame().commands().State(cmd::kShowTree).checked);
  ASSERT_EQ(tree->seen.size(), 1u);
  EXPECT_EQ(tree->seen[0].message, JCOM_REFRESH_TREE);
  EXPECT_EQ(tree->seen[0].w, 0u);
  // The tree's refresh carries 2 in its second parameter; the other refreshed windows get 0 there,
  // as the next test checks.
  EXPECT_EQ(tree->seen[0].l, 2);

  // Opening an open window places and refreshes it again; it stays one window.
  windows().Show(kSlotTree, 1);
  // The same double is still in the slot, so the second Show made no new window; it showed and
  // refreshed the existing one, hence the counts of 2.
  EXPECT_EQ(recording_window(view(), kSlotTree), tree);
  EXPECT_EQ(tree->seen.size(), 2u);
  EXPECT_EQ(tree->shown_count, 2);

  // The changes are made on the window and not in the slot, so the close must read them from the
  // window to get them into the file.
  tree->font_size = 12;
  set_frame_rect(dialog(kSlotTree), {60, 70, 300, 200});
  EXPECT_TRUE(run(cmd::kShowTree));
  EXPECT_FALSE(windows()[kSlotTree].open());
  EXPECT_EQ(windows()[kSlotTree].shown, 0);
  EXPECT_FALSE(frame().commands().State(cmd::kShowTree).checked);
  const std::string text = settings_text();
  // Matched as one run of text, so the order of the keys and their line ends are checked too.
  EXPECT_NE(text.find("[tree-window]\r\nwin_rect=60,70,300,200\r\nm_edit_fontsize=12\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("mado_show"), std::string::npos) << "a toggle leaves the shown flags to the settings save";
}

// A message of 0 in the table stands for a window that gets no refresh at all. For the others
// exactly one message must arrive when the window is opened.
TEST_F(Slots, EachWindowIsRefreshedAsItsKindAsksAfterShowing) {
  ASSERT_EQ(start(), 1);
  const struct {
    int slot;
    platform::Message refresh;
  } cases[] = {{kSlotAttribute, JCOM_REFRESH_ATTR}, {kSlotPose, JCOM_REFRESH_POSE}, {kSlotExcom, JCOM_REFRESH_EXCOM},
               {kSlotSearch, 0},                    {kSlotGoods, 0},              {kSlotLight, 0},
               {kSlotFixtures, 0}};
  for (const auto& c : cases) {
    windows().Show(c.slot, 1);
    RecordingToolWindow* window = recording_window(view(), c.slot);
    ASSERT_NE(window, nullptr) << c.slot;
    EXPECT_EQ(window->shown_count, 1) << c.slot;
    if (c.refresh == 0) {
      EXPECT_TRUE(window->seen.empty()) << c.slot;
    } else {
      ASSERT_EQ(window->seen.size(), 1u) << c.slot;
      EXPECT_EQ(window->seen[0].message, c.refresh);
      EXPECT_EQ(window->seen[0].l, 0);
    }
  }
}

TEST_F(Slots, ClosingByTheCloseBoxWritesTheRectangleAtOnceAndTheWindowOpensThereAgain) {
  ASSERT_EQ(start(), 1);
  windows().Show(kSlotAttribute, 1);
  set_frame_rect(dialog(kSlotAttribute), {70, 80, 270, 280});
  dialog(kSlotAttribute).close();
  EXPECT_TRUE(windows()[kSlotAttribute].open()) << "the close box only asks the view";
  // The request to close waits in the message queue, and the slot closes when the queue is pumped.
  // Without this call the window would still count as open.
  platform::pump_messages();
  EXPECT_FALSE(windows()[kSlotAttribute].open());
  EXPECT_NE(settings_text().find("[attribute-window]\r\nwin_rect=70,80,270,280\r\n"), std::string::npos)
      << settings_text();
  windows().Show(kSlotAttribute, 1);
  EXPECT_EQ(place(kSlotAttribute), (IniRect{70, 80, 270, 280}));
}

// Both windows take just the corner from their saved rectangle. The search window stays 160 x 90
// inside its borders whatever was saved; the light window is sized from its controls, so the 1 x 1
// rectangle saved for it has no effect.
TEST_F(Slots, TheSearchWindowKeepsItsSizeAndTheLightWindowFollowsItsControls) {
  start_with("[barcode-window]\r\nwin_rect=10,15,900,900\r\n[light-window]\r\nwin_rect=20,30,21,31\r\n");
  windows().Show(kSlotSearch, 1);
  EXPECT_EQ(dialog(kSlotSearch).size(), QSize(160, 90));
  const QSize search = frame_size(dialog(kSlotSearch));
  EXPECT_EQ(place(kSlotSearch), (IniRect{10, 15, 10 + search.width(), 15 + search.height()}));
  EXPECT_EQ(windows()[kSlotSearch].rect, place(kSlotSearch));
  windows().Show(kSlotLight, 1);
  // Outer size less inner size gives the borders, which depend on the window system and so cannot
  // be written as fixed numbers.
  const QSize borders = frame_size(dialog(kSlotLight)) - dialog(kSlotLight).size();
  const IniRect light{20, 30, 20 + borders.width() + 205 + 10, 30 + borders.height() + 125 + 20};
  EXPECT_EQ(place(kSlotLight), light);
  // Controls that grow give a larger window the next time it is placed.
  recording_window(view(), kSlotLight)->control->setGeometry(5, 5, 300, 200);
  windows().Show(kSlotLight, 1);
  EXPECT_EQ(place(kSlotLight), (IniRect{20, 30, 20 + borders.width() + 315, 30 + borders.height() + 225}));
  // A light window never saved starts at the corner with its own size.
  windows().Show(kSlotLight, 0);
  windows().Show(kSlotSearch, 0);
  std::filesystem::remove(settings_file());
  // Settings can also come from the file beside the program, so that one has to go too before the
  // light window counts as never saved.
  std::filesystem::remove(program_folder() / "kobu.ini");
  windows().Show(kSlotLight, 1);
  EXPECT_EQ(place(kSlotLight).left, 0);
  EXPECT_EQ(place(kSlotLight).top, 0);
}

// The command still reports that it ran; the failure shows in the status line, in the slot left
// closed and in the unchecked menu item.
TEST_F(Slots, AWindowThatCannotBeMadeLeavesItsSlotClosedAndSaysSo) {
  ASSERT_EQ(start(), 1);
  makers.fail(kSlotPose);
  EXPECT_TRUE(run(cmd::kShowPose));
  EXPECT_FALSE(windows()[kSlotPose].open());
  EXPECT_EQ(windows()[kSlotPose].shown, 0);
  EXPECT_EQ(frame().status_text(), platform::utf8_to_cp932("「ステージ設定」のウィンドウを作れませんでした。"));
  EXPECT_FALSE(frame().commands().State(cmd::kShowPose).checked);
}

TEST_F(Slots, AToggleWithoutAWindowMakerIsGreyedAndOpensNothing) {
  ASSERT_EQ(start(), 1);
  // An empty maker takes the place of the registered one, which leaves this slot without a way to
  // make its window.
  register_tool_window(kSlotGoods, {});
  EXPECT_FALSE(frame().commands().State(cmd::kShowGoods).enabled);
  EXPECT_FALSE(run(cmd::kShowGoods));
  // Asking the slots directly, past the greyed command, must open nothing either.
  windows().Show(kSlotGoods, 1);
  EXPECT_FALSE(windows()[kSlotGoods].open());
  EXPECT_TRUE(frame().commands().State(cmd::kShowTree).enabled);
}

// The settings save records which windows are open and where, and closes them as part of the same
// step. A window must therefore be noted as shown before it is closed, or the next start would not
// open it.
TEST_F(Slots, WindowsOpenAtExitOpenAgainAtTheNextStartWhereTheyWere) {
  ASSERT_EQ(start(), 1);
  windows().Show(kSlotExcom, 1);
  set_frame_rect(dialog(kSlotExcom), {33, 44, 233, 144});
  recording_window(view(), kSlotExcom)->font_size = 17;
  ASSERT_TRUE(view().SaveSettings());
  EXPECT_FALSE(windows()[kSlotExcom].open()) << "the settings save closes every window";
  const std::string text = settings_text();
  EXPECT_NE(text.find("[excmd-window]\r\nmado_show=1\r\nwin_rect=33,44,233,144\r\nm_edit_fontsize=17\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[mainframe-window]\r\nmado_show=1\r\n"), std::string::npos);
  // A window never opened is still written, as hidden and with the default 200 x 100 rectangle.
  EXPECT_NE(text.find("[tree-window]\r\nmado_show=0\r\nwin_rect=0,0,200,100\r\n"), std::string::npos);

  app.reset();
  ASSERT_EQ(start(), 1);
  ASSERT_TRUE(windows()[kSlotExcom].open());
  EXPECT_EQ(place(kSlotExcom), (IniRect{33, 44, 233, 144}));
  EXPECT_EQ(recording_window(view(), kSlotExcom)->font_size, 17);
  EXPECT_FALSE(windows()[kSlotTree].open());
}

TEST_F(Slots, ALayoutFileKeepsItsOtherSectionsAndLoadsBackIntoTheSlots) {
  ASSERT_EQ(start(), 1);
  const std::filesystem::path file = temp.path() / "mine.wlt";
  // The file already exists with a section that is not a slot's, which the save must leave in
  // place.
  std::ofstream(file, std::ios::binary) << "[notes]\r\nkeep=yes\r\n";
  const std::string path = stored_path(file);
  windows().Show(kSlotTree, 1);
  set_frame_rect(dialog(kSlotTree), {11, 22, 111, 222});
  EXPECT_EQ(windows().SaveLayout(path), 1);
  const std::string text = read_file(file);
  EXPECT_NE(text.find("[notes]\r\nkeep=yes\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[tree-window]\r\nmado_show=1\r\nwin_rect=11,22,111,222\r\n"), std::string::npos) << text;
  // Each search starts where the last one ended, so this checks that the sections stand in slot
  // order as well as that they exist.
  std::size_t at = 0;
  for (const std::string_view name : kSlotNames) {
    const std::size_t next = text.find("[" + std::string(name) + "]", at);
    ASSERT_NE(next, std::string::npos) << name;
    at = next;
  }

  windows().Show(kSlotTree, 0);
  // A wrong rectangle is put in on purpose, so that the check after loading cannot pass on a value
  // left over from before.
  windows()[kSlotTree].rect = {0, 0, 5, 5};
  EXPECT_EQ(windows().LoadLayout(path), 1);
  // The load is checked through the slot's fields: it sets the shown flag and the rectangle that a
  // window would be opened from.
  EXPECT_EQ(windows()[kSlotTree].shown, 1);
  EXPECT_EQ(windows()[kSlotTree].rect, (IniRect{11, 22, 111, 222}));
  EXPECT_EQ(windows().LoadLayout(stored_path(temp.path() / "none.wlt")), 0);
  EXPECT_EQ(windows()[kSlotTree].rect, (IniRect{11, 22, 111, 222})) << "a missing file changes nothing";
}

// Layout and settings file disagree here: the layout says 11,22 and the settings file, written by
// the later close, says 50,60. A window made anew reads its own keys from the settings file, so
// that place wins over the one the layout loaded into the slot.
TEST_F(Slots, AWindowCreatedByALayoutTakesItsPlaceFromTheSettingsFile) {
  ASSERT_EQ(start(), 1);
  windows().Show(kSlotTree, 1);
  set_frame_rect(dialog(kSlotTree), {11, 22, 111, 222});
  const std::string path = stored_path(temp.path() / "layout.wlt");
  ASSERT_EQ(windows().SaveLayout(path), 1);
  set_frame_rect(dialog(kSlotTree), {50, 60, 150, 260});
  windows().Show(kSlotTree, 0);  // the settings file now keeps 50,60
  ASSERT_EQ(windows().LoadLayout(path), 1);
  // Opens the windows whose slots the layout marked as shown.
  windows().RestoreWindows();
  ASSERT_TRUE(windows()[kSlotTree].open());
  EXPECT_EQ(place(kSlotTree), (IniRect{50, 60, 150, 260}));
}

// The first press opens each tool window in a fixed arrangement; the second returns to the state
// before it, with the frame and the two windows opened here where they were and the rest closed.
TEST_F(Slots, AligningTwiceBringsBackTheWindowsThatWereOpenAndClosesTheOthers) {
  ASSERT_EQ(start(), 1);
  const IniRect area = work_area();
  set_frame_rect(frame(), {100, 80, 500, 380});
  windows().Show(kSlotTree, 1);
  set_frame_rect(dialog(kSlotTree), {12, 34, 212, 134});
  // Taller than the quarter below three quarters of the height.
  windows().Show(kSlotGoods, 1);
  // 40 pixels more than the space below the third quarter. With an area 1024 high, that space is
  // 1024 - 256 * 3 = 256 and the window is 296 high, so placed there it would end 40 below the
  // area.
  const int tall = area.bottom - area.top - (area.bottom - area.top) / 4 * 3 + 40;
  set_frame_rect(dialog(kSlotGoods), {40, 50, 240, 50 + tall});

  EXPECT_TRUE(run(cmd::kAlignWindows));
  EXPECT_TRUE(frame().commands().State(cmd::kAlignWindows).checked);
  for (int slot = 1; slot < kSlotCount; ++slot) EXPECT_TRUE(windows()[slot].open()) << slot;
  const int w = area.right - area.left, h = area.bottom - area.top;
  // The frame takes the left half up to m, and n lies a third of the way into the right half. For
  // an area 1280 wide starting at 0, m is 640 and n is 640 + 213 = 853. The integer divisions must
  // round as the program's do.
  const int m = area.left + w / 2, n = m + (w / 2) / 3, t = area.top;
  EXPECT_EQ(frame_rect(frame()), (IniRect{area.left, t, area.left + w / 2, t + h}));
  EXPECT_EQ(place(kSlotTree), (IniRect{m, t, n, t + h / 2}));
  EXPECT_EQ(place(kSlotAttribute), (IniRect{n, t, area.right, t + h}));
  // The search window is given a corner, halfway down, but not a size, since its size is fixed.
  EXPECT_EQ(dialog(kSlotSearch).pos(), QPoint(m, t + (h / 4) * 2));
  EXPECT_EQ(dialog(kSlotSearch).size(), QSize(160, 90));
  // These four share one corner at three quarters of the height, so they lie on top of each other;
  // their sizes are not compared.
  for (const int slot : {kSlotPose, kSlotFixtures, kSlotExcom, kSlotLight})
    EXPECT_EQ(dialog(slot).pos(), QPoint(m, t + (h / 4) * 3)) << slot;
  EXPECT_EQ(place(kSlotGoods), (IniRect{m, area.bottom - tall, m + 200, area.bottom})) << "moved up to stay inside";
  EXPECT_EQ(windows().ArrangementPath("win_layout_treat.wlt"),
            std::string(xview().work_folder) + "\\win_layout_treat.wlt");

  EXPECT_TRUE(run(cmd::kAlignWindows));
  EXPECT_FALSE(frame().commands().State(cmd::kAlignWindows).checked);
  EXPECT_EQ(frame_rect(frame()), (IniRect{100, 80, 500, 380}));
  ASSERT_TRUE(windows()[kSlotTree].open());
  EXPECT_EQ(place(kSlotTree), (IniRect{12, 34, 212, 134}));
  ASSERT_TRUE(windows()[kSlotGoods].open());
  EXPECT_EQ(place(kSlotGoods), (IniRect{40, 50, 240, 50 + tall}));
  // The tree and goods windows were open before the arrangement and are checked above; the
  // remaining ones were opened by it and must be gone.
  for (int slot = 2; slot < kSlotCount; ++slot) {
    if (slot == kSlotGoods) continue;
    EXPECT_FALSE(windows()[slot].open()) << slot;
  }
}

// The counterpart of aligning: the first press closes the tool windows and gives the frame the
// whole work area, the second restores the frame and the one window that was open.
TEST_F(Slots, OneWindowClosesEveryToolWindowAndPressedAgainBringsThemBack) {
  ASSERT_EQ(start(), 1);
  set_frame_rect(frame(), {100, 80, 500, 380});
  windows().Show(kSlotPose, 1);
  set_frame_rect(dialog(kSlotPose), {300, 310, 400, 420});

  EXPECT_TRUE(run(cmd::kOneWindowLayout));
  EXPECT_TRUE(frame().commands().State(cmd::kOneWindowLayout).checked);
  for (int slot = 1; slot < kSlotCount; ++slot) EXPECT_FALSE(windows()[slot].open()) << slot;
  EXPECT_EQ(frame_rect(frame()), work_area());

  EXPECT_TRUE(run(cmd::kOneWindowLayout));
  EXPECT_EQ(frame_rect(frame()), (IniRect{100, 80, 500, 380}));
  ASSERT_TRUE(windows()[kSlotPose].open());
  EXPECT_EQ(place(kSlotPose), (IniRect{300, 310, 400, 420}));
  // A window that was closed before the first press stays closed after the second.
  EXPECT_FALSE(windows()[kSlotTree].open());
}

TEST_F(Slots, OpenToolWindowsFollowTheFrameInTheirOrderKeepingTheirSize) {
  ASSERT_EQ(start(), 1);
  windows().Show(kSlotGoods, 1);
  set_frame_rect(dialog(kSlotGoods), {40, 50, 140, 150});
  view().follow_frame = 1;
  // OnMove is called directly with a new position; the tool windows move by its difference from
  // last_x and last_y. Here 15 and -7 take the corner from 40,50 to 55,43.
  frame().OnMove(frame().last_x + 15, frame().last_y - 7);
  EXPECT_EQ(place(kSlotGoods), (IniRect{55, 43, 155, 143}));
  view().follow_frame = 0;
  // With following switched off, the same call leaves the window where it is.
  frame().OnMove(frame().last_x + 100, frame().last_y);
  EXPECT_EQ(place(kSlotGoods), (IniRect{55, 43, 155, 143}));
}

// The key is sent to the frame twice, first with nothing selected and then with a trunk selected.
// The tool windows may be refreshed just in the second case, where the trunk count falls by one.
TEST_F(Slots, TheDeleteKeyRefreshesTheToolWindowsOnlyWhenATrunkWent) {
  ASSERT_EQ(start(), 1);
  windows().Show(kSlotTree, 1);
  windows().Show(kSlotAttribute, 1);
  RecordingToolWindow* tree = recording_window(view(), kSlotTree);
  RecordingToolWindow* attribute = recording_window(view(), kSlotAttribute);
  // Opening the windows already sent them refreshes, which must not be counted as an effect of the
  // key.
  tree->seen.clear();
  attribute->seen.clear();
  const double corner[3] = {0, 0, 0};
  xview().CreateBoxTrunk(corner, 100, 100, 100, 0, 0xFF);
  const int trunks = xview().trunk_count;
  xview().selection[0] = -1;
  constexpr platform::WParam kDelete = 0x2E;
  platform::send_message(frame().window(), platform::wm::key_down, kDelete, 0);
  // Pumped before the checks, so that a refresh waiting in the queue would be seen and fail the
  // test.
  platform::pump_messages();
  EXPECT_EQ(xview().trunk_count, trunks);
  EXPECT_TRUE(tree->seen.empty());
  EXPECT_TRUE(attribute->seen.empty());
  // The key does reach the view: with a trunk selected it deletes it.
  xview().selection[0] = trunks - 1;
  platform::send_message(frame().window(), platform::wm::key_down, kDelete, 0);
  EXPECT_EQ(xview().trunk_count, trunks - 1);
  ASSERT_FALSE(tree->seen.empty());
  EXPECT_EQ(tree->seen.back().message, JCOM_REFRESH_TREE);
}

// "サイズ指定" of the object menu flips the drop-image size switch, which
// the open search window shows again.
TEST_F(Slots, TheDropSizeItemTellsTheOpenSearchWindow) {
  ASSERT_EQ(start(), 1);
  windows().Show(kSlotSearch, 1);
  RecordingToolWindow* search = recording_window(view(), kSlotSearch);
  // Drops whatever arrived while opening, so the count of 1 below belongs to the command.
  search->seen.clear();
  const int before = xview().m_check_dsize_sw;
  ASSERT_TRUE(run(cmd::kDropSizeSwitch));
  // The expected value is worked out from the state before, so the test does not depend on how the
  // switch starts out.
  EXPECT_EQ(xview().m_check_dsize_sw, before != 0 ? 0 : 1);
  ASSERT_EQ(search->seen.size(), 1u);
  EXPECT_EQ(search->seen[0].message, JCOM_IMAGE_PICKED);
  // Command states are worked out again here, so the check mark read next reflects the flipped
  // switch.
  frame().UpdateCommandStates();
  EXPECT_EQ(frame().commands().State(cmd::kDropSizeSwitch).checked, before == 0);
}

}  // namespace
