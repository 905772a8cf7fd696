// The main frame and the tool windows on a real X display with a window
// manager that dresses them (borders and title bars): where they open,
// that they come back where they were over closes and starts, above the
// frame, the aligned arrangement on the work area, and that every control
// and its text shows at the size a window opens with (pictures of each
// window are kept for a look). What the window manager did is read from
// the X server, not from the program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QTreeView>
#include <QWindow>
#include <climits>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>

#include "panels/install/panels_install.h"
#include "platform/qt/work_area.h"
#include "platform/window/window.h"
#include "shell/command_ids.h"
#include "shell/commands.h"
#include "shell/goods/fixtures_store.h"
#include "shell/goods/goods_install.h"
#include "shell/goods/preview_pane.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/slots/frame_rect.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/wait_deadline.h"
#include "xview/core/xview.h"

bool operator==(const IniRect& a, const IniRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const IniRect& r) {
  return out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

namespace {

struct Toggle {
  int command, slot;
  const char* name;
};

constexpr Toggle kToggles[] = {
    {cmd::kShowTree, kSlotTree, "tree"},          {cmd::kShowAttribute, kSlotAttribute, "attribute"},
    {cmd::kShowPose, kSlotPose, "pose"},          {cmd::kShowSearch, kSlotSearch, "search"},
    {cmd::kShowGoods, kSlotGoods, "goods"},       {cmd::kShowFixtures, kSlotFixtures, "fixtures"},
    {cmd::kShowLight, kSlotLight, "light"},       {cmd::kShowExCommander, kSlotExcom, "excom"}};

IniRect rect_of(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

bool inside(const IniRect& r, const IniRect& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

std::string output_of(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(5000);
  return p.readAllStandardOutput().toStdString();
}

int number_after(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  return at == std::string::npos ? INT_MIN : std::atoi(text.c_str() + at + label.size());
}

// A top-level window as the X server holds it: its frame (the client's
// place grown by the borders the window manager tells) and whether it is
// mapped and viewable.
struct XWindow {
  IniRect frame{};
  bool viewable = false;
};

XWindow x_window(const QWidget& w) {
  const QString id = QString::number(w.winId());
  const std::string info = output_of(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
  const int x = number_after(info, "Absolute upper-left X:"), y = number_after(info, "Absolute upper-left Y:");
  const int width = number_after(info, "Width:"), height = number_after(info, "Height:");
  int left = 0, right = 0, top = 0, bottom = 0;
  const std::string extents =
      output_of(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
  if (const auto eq = extents.find('='); eq != std::string::npos)
    std::sscanf(extents.c_str() + eq + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom);
  return {{x - left, y - top, x + width + right, y + height + bottom},
          info.find("Map State: IsViewable") != std::string::npos};
}

// The managed windows from the bottom of the window manager's stack to its
// top.
std::vector<WId> stacking_order() {
  const std::string list =
      output_of(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  std::vector<WId> ids;
  for (auto at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
    ids.push_back(std::stoul(list.substr(at), nullptr, 16));
  return ids;
}

long stack_place(const std::vector<WId>& stack, WId id) {
  const auto at = std::find(stack.begin(), stack.end(), id);
  return at == stack.end() ? -1 : at - stack.begin();
}

class OnScreen : public shell_test::ShellTest {
 protected:
  OnScreen() {
    register_panel_windows();
    register_goods_windows();
  }
  ~OnScreen() override {
    for (int slot = 1; slot < kSlotCount; ++slot) register_tool_window(slot, {});
  }

  void start_with(const std::string& settings) {
    write_beside_program("kobu.ini", settings);
    ASSERT_EQ(start(), 1);
    settle(frame());
  }
  // Starts as the program does, the frame at the place and size the start
  // gives it; the settings of a run before (in the settings folder) win
  // over those beside the program.
  void start_program(const std::string& settings = "") {
    if (!settings.empty()) write_beside_program("kobu.ini", settings);
    app = std::make_unique<KobuApp>();
    ASSERT_EQ(app->InitInstance({}), 1);
    settle(frame());
    for (int slot = 1; slot < kSlotCount; ++slot)
      if (windows()[slot].open()) settle(dialog(slot));
  }
  // Ends the run as the close box does; the settings are saved.
  void quit() {
    ASSERT_TRUE(frame().close());
    app.reset();
  }
  ToolWindowSlots& windows() { return view().tool_windows(); }
  QDialog& dialog(int slot) { return windows()[slot].window->dialog(); }
  void toggle(const Toggle& t) {
    ASSERT_TRUE(frame().commands().Run(t.command)) << t.name;
    if (windows()[t.slot].open()) settle(dialog(t.slot));
  }

  // Lets the window manager dress and place the window: its borders known
  // and its frame standing still for a while. A window never dressed is a
  // failure, told, rather than a test going on with it bare.
  static void settle(const QWidget& w) {
    QElapsedTimer clock;
    clock.start();
    IniRect last{};
    int still = 0;
    const auto limit = std::chrono::milliseconds(test_support::kWaitDeadline).count();
    while (clock.elapsed() < limit && still < 6) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(15);
      const IniRect now = frame_rect(w);
      const bool dressed = w.windowHandle() != nullptr && !w.windowHandle()->frameMargins().isNull();
      still = dressed && now == last ? still + 1 : 0;
      last = now;
    }
    if (still < 6) ADD_FAILURE() << "the window manager did not dress and place a window within the wait deadline";
  }

  static IniRect screen() { return rect_of(QGuiApplication::primaryScreen()->geometry()); }
  static IniRect work_area() { return ini_rect(platform::qt::work_area_at(0, 0)); }
};

// The window manager reserves a band at the top and bottom of the screen,
// so that the work area differs from the screen.
TEST_F(OnScreen, TheWorkAreaLeavesOutTheReservedBands) {
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(screen(), (IniRect{0, 0, 1600, 960}));
  EXPECT_EQ(work_area(), (IniRect{0, 30, 1600, 930}));
}

TEST_F(OnScreen, EveryToolWindowOpensBelowTheWorkAreasTopAndInsideTheScreen) {
  start_with("");
  for (const Toggle& t : kToggles) {
    toggle(t);
    ASSERT_TRUE(windows()[t.slot].open()) << t.name;
    const IniRect r = frame_rect(dialog(t.slot));
    EXPECT_GT(r.bottom - r.top, dialog(t.slot).height()) << t.name << ": a window dressed with a title bar";
    EXPECT_GE(r.top, work_area().top) << t.name << " " << r;
    EXPECT_TRUE(inside(r, screen())) << t.name << " " << r;
    toggle(t);
  }
}

TEST_F(OnScreen, ClosedAndReopenedThreeTimesAWindowComesBackWhereItsFrameWas) {
  start_with(
      "[tree-window]\r\nwin_rect=700,120,1000,620\r\n[attribute-window]\r\nwin_rect=650,100,1150,600\r\n"
      "[pose-window]\r\nwin_rect=600,90,1000,690\r\n[barcode-window]\r\nwin_rect=500,300,900,500\r\n"
      "[select-buppin-window]\r\nwin_rect=400,200,1000,700\r\n[select-bihin-window]\r\nwin_rect=300,150,700,650\r\n"
      "[light-window]\r\nwin_rect=200,100,450,330\r\n[excmd-window]\r\nwin_rect=100,80,700,480\r\n");
  for (const Toggle& t : kToggles) {
    toggle(t);
    const IniRect first = frame_rect(dialog(t.slot));
    for (int round = 1; round <= 3; ++round) {
      toggle(t);
      ASSERT_FALSE(windows()[t.slot].open()) << t.name;
      toggle(t);
      EXPECT_EQ(frame_rect(dialog(t.slot)), first) << t.name << ", reopened " << round << " times";
    }
    toggle(t);
  }
}

TEST_F(OnScreen, AWindowSavedOffTheScreenComesBackOnTheWorkArea) {
  const struct {
    const char* rect;
  } cases[] = {{"5000,5000,5300,5400"}, {"-900,-700,-500,-300"}, {"1500,880,1900,1280"}, {"-100,0,300,400"}};
  for (const auto& c : cases) {
    app.reset();
    start_with(std::string("[attribute-window]\r\nwin_rect=") + c.rect + "\r\n");
    toggle(kToggles[1]);
    const IniRect r = frame_rect(dialog(kSlotAttribute));
    EXPECT_TRUE(inside(r, work_area())) << c.rect << " came back at " << r;
  }
}

TEST_F(OnScreen, AWindowSavedFarOffTheScreenAndShownAtQuitComesBackOnTheWorkAreaAtTheNextStart) {
  start_program("[attribute-window]\r\nmado_show=1\r\nwin_rect=-3000,-2500,-2700,-2200\r\n");
  ASSERT_TRUE(windows()[kSlotAttribute].open());
  const XWindow w = x_window(dialog(kSlotAttribute));
  EXPECT_TRUE(w.viewable);
  EXPECT_GE(w.frame.top, work_area().top) << w.frame;
  EXPECT_TRUE(inside(w.frame, work_area())) << w.frame;
  EXPECT_EQ(frame_rect(dialog(kSlotAttribute)), w.frame) << "the frame the program knows is the one on the screen";
}

TEST_F(OnScreen, TheFrameStartsInsideTheWorkAreaAndWhereItWasOverThreeStarts) {
  std::vector<IniRect> frames;
  for (int run = 1; run <= 3; ++run) {
    start_program();
    const XWindow f = x_window(frame());
    EXPECT_TRUE(f.viewable) << run;
    EXPECT_GT(f.frame.bottom - f.frame.top, frame().height()) << run << ": dressed with a title bar";
    EXPECT_TRUE(inside(f.frame, work_area())) << "start " << run << ": " << f.frame;
    EXPECT_EQ(frame_rect(frame()), f.frame) << "start " << run;
    frames.push_back(f.frame);
    quit();
  }
  EXPECT_EQ(frames[1], frames[0]);
  EXPECT_EQ(frames[2], frames[0]);
}

TEST_F(OnScreen, TheAlignmentPressedTwiceGivesTheFrameItsRectangleBack) {
  start_program("[mainframe-window]\r\nwin_rect=100,80,900,680\r\n");
  const IniRect before = x_window(frame()).frame;
  EXPECT_EQ(before, (IniRect{100, 80, 900, 680}));
  for (int press = 1; press <= 2; ++press) {
    ASSERT_TRUE(frame().commands().Run(cmd::kAlignWindows));
    settle(frame());
    for (int slot = 1; slot < kSlotCount; ++slot)
      if (windows()[slot].open()) settle(dialog(slot));
  }
  EXPECT_EQ(x_window(frame()).frame, before);
}

TEST_F(OnScreen, ToolWindowsShownAtQuitComeBackMappedAboveTheFrame) {
  start_program("[mainframe-window]\r\nwin_rect=0,30,1600,930\r\n");
  for (const Toggle& t : kToggles) toggle(t);
  quit();
  start_program();
  const std::vector<WId> stack = stacking_order();
  const long frame_place = stack_place(stack, frame().winId());
  ASSERT_GE(frame_place, 0);
  for (const Toggle& t : kToggles) {
    ASSERT_TRUE(windows()[t.slot].open()) << t.name;
    EXPECT_TRUE(x_window(dialog(t.slot)).viewable) << t.name;
    EXPECT_GT(stack_place(stack, dialog(t.slot).winId()), frame_place) << t.name << " under the frame";
    EXPECT_TRUE(frame().commands().State(t.command).checked) << t.name;
    ASSERT_TRUE(frame().commands().Run(t.command)) << t.name;
    EXPECT_FALSE(windows()[t.slot].open()) << t.name << ": one choice closes it";
  }
}

TEST_F(OnScreen, TheAlignedArrangementFillsTheWorkAreaWithExactFrames) {
  start_with("");
  ASSERT_TRUE(frame().commands().Run(cmd::kAlignWindows));
  settle(frame());
  for (int slot = 1; slot < kSlotCount; ++slot) {
    ASSERT_TRUE(windows()[slot].open()) << slot;
    settle(dialog(slot));
  }
  // W 1600, H 900 from y 30: M = 800, N = 800 + 800 / 3 = 1066.
  EXPECT_EQ(frame_rect(frame()), (IniRect{0, 30, 800, 930}));
  EXPECT_EQ(frame_rect(dialog(kSlotTree)), (IniRect{800, 30, 1066, 480}));
  EXPECT_EQ(frame_rect(dialog(kSlotAttribute)), (IniRect{1066, 30, 1600, 930}));
  // The windows that keep their size stand at M and at three quarters of
  // the height, or higher where they would reach past the bottom.
  for (const int slot : {kSlotPose, kSlotGoods, kSlotFixtures, kSlotExcom, kSlotLight, kSlotSearch}) {
    const IniRect r = frame_rect(dialog(slot));
    const int wanted = slot == kSlotSearch ? 30 + 450 : 30 + 675;
    EXPECT_EQ(r.left, 800) << slot;
    EXPECT_EQ(r.top, std::min(wanted, 930 - (r.bottom - r.top))) << slot << " " << r;
    EXPECT_LE(r.bottom, 930) << slot;
  }
}

// A control of a window: every widget the user works with, but not the
// inner parts of another control (a spin box's edit, a list's scroll bars).
bool is_control(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTabBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QSlider*>(w);
}

bool inside_another_control(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
    if (is_control(p) && !qobject_cast<const QGroupBox*>(p)) return true;
  return false;
}

// The widget's rectangle in the window's coordinates, and the part of it
// the window shows: cut by every ancestor up to the window.
QRect whole(const QWidget* w, const QWidget* window) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

QRect shown_part(const QWidget* w, const QWidget* window) {
  QRect part = whole(w, window);
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
    part &= whole(p, window);
    if (p == window) break;
  }
  return part;
}

// Items of a list or tree (those of opened branches) whose text and icon
// are wider than the part of their column the view shows.
void cut_items(const QAbstractItemView& view, const std::string& name, std::ostringstream& out) {
  const QAbstractItemModel* model = view.model();
  if (model == nullptr) return;
  const auto* tree = qobject_cast<const QTreeView*>(&view);
  const int shown_right = view.viewport()->width();
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
      for (int column = 0; column < model->columnCount(parent); ++column) {
        const QModelIndex index = model->index(row, column, parent);
        const QRect cell = view.visualRect(index);
        if (cell.isEmpty()) continue;  // a hidden row or column
        const int room = std::min(cell.right() + 1, shown_right) - cell.left();
        if (view.sizeHintForIndex(index).width() > room)
          out << "item \"" << index.data().toString().toStdString() << "\" of " << name << " cut; ";
      }
      const QModelIndex first = model->index(row, 0, parent);
      if (tree != nullptr && tree->isExpanded(first)) walk(first);
    }
  };
  walk(view.rootIndex());
}

// The width a control needs for its own text to show whole.
int text_width(const QWidget* w) {
  const QFontMetrics m = w->fontMetrics();
  const QStyle* style = w->style();
  if (const auto* b = qobject_cast<const QPushButton*>(w))
    return m.horizontalAdvance(b->text()) + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
  if (qobject_cast<const QCheckBox*>(w)) return w->sizeHint().width();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->pixmap().isNull() ? m.horizontalAdvance(l->text()) : 0;
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return m.horizontalAdvance(g->title());
  return 0;
}

// What is wrong with the controls of a window as it stands: a control not
// shown whole (cut by its parent or by any ancestor, a scrolled area's
// view among them), two controls over one another, a text wider than its
// control, a tab narrower than its text, an item's text cut by its column.
std::string faults(const QWidget& window) {
  std::ostringstream out;
  std::vector<const QWidget*> controls;
  for (const QWidget* w : window.findChildren<QWidget*>())
    if (is_control(w) && w->isVisibleTo(&window) && !inside_another_control(w, &window)) controls.push_back(w);
  for (const QWidget* w : controls) {
    QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && !label->text().isEmpty())
      name += " \"" + label->text() + "\"";
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button != nullptr && !button->text().isEmpty())
      name += " \"" + button->text() + "\"";
    const QRect g = w->geometry();
    if (shown_part(w, &window) != whole(w, &window))
      out << name.toStdString() << " cut: " << shown_part(w, &window).width() << " x "
          << shown_part(w, &window).height() << " of " << g.width() << " x " << g.height() << " shown; ";
    if (text_width(w) > g.width())
      out << name.toStdString() << " " << g.width() << " wide for a text of " << text_width(w) << "; ";
    if (const auto* tabs = qobject_cast<const QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) ||
            !tabs->rect().contains(tabs->tabRect(i)))
          out << "tab " << i << " of " << name.toStdString() << " cut; ";
    if (const auto* items = qobject_cast<const QAbstractItemView*>(w)) cut_items(*items, name.toStdString(), out);
    for (const QWidget* other : controls)
      if (other != w && other->parentWidget() == w->parentWidget() && other < w &&
          other->geometry().intersects(g))
        out << name.toStdString() << " over " << other->objectName().toStdString() << "; ";
  }
  return out.str();
}

TEST_F(OnScreen, EveryWindowShowsEachControlAndTextWholeAtItsFirstSize) {
  start_with("");
  const QString folder = QStringLiteral(KOBU_PICTURE_DIR);
  QDir().mkpath(folder);
  for (const Toggle& t : kToggles) {
    toggle(t);
    QDialog& d = dialog(t.slot);
    const IniRect r = frame_rect(d);
    EXPECT_TRUE(inside(r, work_area())) << t.name << " " << r;
    d.grab().save(folder + "/" + t.name + ".png");
    EXPECT_EQ(faults(d), "") << t.name << " at " << d.width() << " x " << d.height();
    toggle(t);
  }
}

TEST_F(OnScreen, TheFixturesStoresListAndPreviewFollowItsSize) {
  start_with("");
  toggle(kToggles[5]);
  auto* store = dynamic_cast<CDLG_BIHIN*>(windows()[kSlotFixtures].window.get());
  ASSERT_NE(store, nullptr);
  QDialog& d = store->dialog();
  const IniRect before = frame_rect(d);
  const int list_width = store->list().width(), preview_bottom = store->preview().geometry().bottom();
  set_frame_rect(d, {before.left, before.top, before.right + 300, before.bottom + 250});
  settle(d);
  EXPECT_EQ(store->list().width(), list_width + 300);
  EXPECT_GT(store->preview().geometry().bottom(), preview_bottom + 100);
  EXPECT_EQ(d.height() - 1 - store->preview().geometry().bottom(), 0) << "the preview reaches the bottom";
  const PreviewPane& pane = store->preview();
  EXPECT_EQ(platform::window_rect(pane.view().main_window),
            (platform::WindowRect{1, 5, pane.width() - 6, pane.height() - 10}));
  d.grab().save(QStringLiteral(KOBU_PICTURE_DIR) + "/fixtures-enlarged.png");
}

}  // namespace
