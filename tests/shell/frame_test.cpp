// The main frame: menus and bars made from the command tables with their
// exact texts, the bar switches, the key S and Ctrl+S, the view's print
// that cannot start, and the caption.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include "platform/input_state.h"
#include "platform/prompts.h"
#include "platform/qt/window_host.h"
#include "platform/text_codec.h"
#include "shell/command_tables.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/recording/window_size_form.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

// Hidden actions are left out and a separator becomes "-", so the result is the menu as the user
// sees it and can be compared in one step, order and grouping included.
std::vector<std::string> texts_of(const QList<QAction*>& actions) {
  std::vector<std::string> texts;
  for (const QAction* a : actions)
    if (a->isVisible()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return texts;
}

// The comparison is by whole strings: half-width kana, "&" mnemonics and the key names after the
// tab all count. Later lines find a menu by its position, so the titles are checked first. With no
// recent files yet, the two neighbouring "-" in the file menu are the separators that otherwise
// enclose that list.
TEST_F(ShellTest, MenusAreBuiltFromTheTableWithTheirExactTexts) {
  ASSERT_EQ(start(), 1);
  const QList<QAction*> menus = frame().menuBar()->actions();
  std::vector<std::string> titles;
  for (const QAction* menu : menus) titles.push_back(menu->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "設定", "処理", "ﾍﾙﾌﾟ(&H)"}));
  const std::vector<std::string> file = {"新規作成(&N)\tCtrl+N",
                                         "開く(&O)...\tCtrl+O",
                                         "上書き保存(&S)\tCtrl+S",
                                         "名前を付けて保存(&A)...",
                                         "1ッ箇所にまとめて保存",
                                         "-",
                                         "個人別データ登録",
                                         "個人データを追加で開く",
                                         "-",
                                         "印刷(&P)...\tCtrl+P",
                                         "印刷ﾌﾟﾚﾋﾞｭｰ(&V)",
                                         "ﾌﾟﾘﾝﾀの設定(&R)...",
                                         "-",
                                         "-",
                                         "OM3ファイルの作成",
                                         "-",
                                         "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"};
  EXPECT_EQ(texts_of(menus[0]->menu()->actions()), file);
  EXPECT_EQ(texts_of(menus[1]->menu()->actions()),
            (std::vector<std::string>{"元に戻す(&U)\tCtrl+Z", "-", "切り取り(&T)\tCtrl+X", "ｺﾋﾟｰ(&C)\tCtrl+C",
                                      "貼り付け(&P)\tCtrl+V"}));
  const std::vector<std::string> show = {
      "ﾂｰﾙ ﾊﾞｰ(&T)", "視線変更 ﾊﾞｰ", "操作 ﾊﾞｰ",     "ＲＥＣ ﾊﾞｰ",       "ｽﾃｰﾀｽ ﾊﾞｰ(&S)",
      "-",           "構成（ツリー）", "属性(プロパティー)", "備品",             "検索(BarCode)",
      "ステージ設定", "ライトの設定", "物品選択",     "ＥＸコマンダー", "-",
      "このデータのフォルダー"};
  EXPECT_EQ(texts_of(menus[2]->menu()->actions()), show);
  EXPECT_EQ(texts_of(menus[4]->menu()->actions()),
            (std::vector<std::string>{"イメージの記録", "イメージの印刷", "ＡＶＩ記録開始", "ＡＶＩ記録終了"}));
  EXPECT_EQ(texts_of(menus[4]->menu()->actions()[1]->menu()->actions()),
            (std::vector<std::string>{"背景そのまま", "背景白"}));
  EXPECT_EQ(texts_of(menus[5]->menu()->actions()), std::vector<std::string>{"ﾊﾞｰｼﾞｮﾝ情報 と　キー操作"});
  int save_keys = 0;  // the frame's own key actions, apart from the menu
  // Key text after a tab in a menu entry is only drawn; the key itself needs a shortcut on an
  // action. Exactly one is wanted, because Qt treats a shortcut held by two active actions as
  // ambiguous and triggers neither.
  for (const QAction* a : frame().actions()) save_keys += a->shortcuts().contains(QKeySequence("Ctrl+S")) ? 1 : 0;
  EXPECT_EQ(save_keys, 1);
  EXPECT_EQ(frame().action(cmd::kFileNew)->statusTip().toStdString(), "新規にﾌｧｲﾙを作成");
  EXPECT_EQ(frame().action(cmd::kFileNew)->toolTip().toStdString(), "新規ﾌｧｲﾙ");
  EXPECT_EQ(frame().action(cmd::kShowLight)->statusTip().toStdString(), "ライトを設定");
  EXPECT_EQ(frame().action(cmd::kShowLight)->toolTip().toStdString(), "明かりだよ～ん！");
  // The personal-data command stays greyed while nobody is logged in.
  frame().UpdateCommandStates();
  EXPECT_FALSE(frame().action(cmd::kSavePersonalData)->isEnabled());
  EXPECT_TRUE(frame().action(cmd::kFileSave)->isEnabled());
}

TEST_F(ShellTest, TheFileMenuListsTheRecentFilesAndOpensThem) {
  const std::string first = sample("block.fig");
  const std::string second = sample("room.fig");
  ASSERT_EQ(start({first}), 1);
  ASSERT_EQ(app->OpenDocumentFile(second), 1);
  QMenu* file = frame().menuBar()->actions()[0]->menu();
  // No menu is popped up here, so the signal that precedes showing is sent by hand; the recent
  // files are filled in on it.
  emit file->aboutToShow();
  emit file->aboutToShow();  // shown again: the list is rebuilt, not doubled
  const std::vector<std::string> texts = texts_of(file->actions());
  // The file opened last comes first, numbered from 1, and paths are shown with "/" although the
  // stored form differs.
  const std::vector<std::string> expected_tail = {
      "-", "&1 " + shell_test::with_slashes(second), "&2 " + shell_test::with_slashes(first), "-", "OM3ファイルの作成",
      "-", "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"};
  // Without this stop, a shorter menu would make end() - 7 point before the first element.
  ASSERT_GE(texts.size(), expected_tail.size());
  EXPECT_EQ(std::vector<std::string>(texts.end() - 7, texts.end()), expected_tail);
  // Entry [2] of the tail is the "&2" line, the older file. Opening it must also move it to the
  // front of the recent list, which is checked last.
  for (QAction* a : file->actions())
    if (a->text().toStdString() == expected_tail[2]) a->trigger();
  EXPECT_EQ(app->document().path(), first);
  EXPECT_EQ(app->recent().entries().front(), first);
}

// Toolbars are looked up by resource number. Bar 128 is hidden after start-up, yet its command can
// still show it, as the last two lines prove.
TEST_F(ShellTest, FourToolbarsAndFivePanesWithTheStandardBarAlwaysHidden) {
  ASSERT_EQ(start(), 1);
  for (int resource : {128, 198, 162, 192}) ASSERT_NE(frame().toolbar(resource), nullptr) << resource;
  EXPECT_TRUE(frame().toolbar(128)->isHidden());
  EXPECT_FALSE(frame().toolbar(198)->isHidden());
  EXPECT_FALSE(frame().statusBar()->isHidden());
  std::vector<int> standard;
  // Each action carries its command number as data. Separators are written as 0, so the one list
  // checks the order of the buttons and their grouping.
  for (const QAction* a : frame().toolbar(128)->actions()) standard.push_back(a->isSeparator() ? 0 : a->data().toInt());
  EXPECT_EQ(standard, (std::vector<int>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 0, 57664, 32818}));
  // Every button shows its own picture of 16 x 15 pixels.
  for (const int resource : {128, 198, 162})
    for (const QAction* a : frame().toolbar(resource)->actions())
      if (!a->isSeparator()) {
        const QList<QSize> sizes = a->icon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 15))) << a->data().toInt();
      }
  const char* indicators[] = {"ｶﾅ", "CAP", "NUM", "SCRL"};
  // Pane 0 comes before the indicators, hence i + 1.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frame().status_pane(i + 1)->text().toStdString(), indicators[i]);
  // Check marks are only brought up to date by this call, so it has to come before isChecked() is
  // read.
  frame().UpdateCommandStates();
  EXPECT_TRUE(frame().action(cmd::kViewChangeBar)->isChecked());
  // One run of the command must change both the bar and the frame's switch for it, otherwise the
  // two would disagree.
  frame().commands().Run(cmd::kViewChangeBar);
  EXPECT_TRUE(frame().toolbar(198)->isHidden());
  EXPECT_EQ(frame().view_change_switch, 0);
  frame().commands().Run(cmd::kViewToolBar);
  EXPECT_FALSE(frame().toolbar(128)->isHidden());
}

TEST_F(ShellTest, WithEverySwitchOffOnlyTheMenuAndTheViewShow) {
  // Written before start(), since the switches take effect as the frame is made. Bar 128 has no
  // section here because it is hidden after start-up even without a settings file.
  temp.write("cfg/kobu/kobu.ini",
             "\r\n[status-bar]\r\nsw_show=0\r\n\r\n[tool-bar-view]\r\nsw_show=0\r\n\r\n[tool-bar1]\r\nsw_show=0\r\n"
             "\r\n[record-bar]\r\nsw_show=0\r\n");
  ASSERT_EQ(start(), 1);
  for (int resource : {128, 198, 162, 192}) EXPECT_TRUE(frame().toolbar(resource)->isHidden()) << resource;
  EXPECT_TRUE(frame().statusBar()->isHidden());
  EXPECT_FALSE(frame().menuBar()->isHidden());
  EXPECT_TRUE(view().isVisible());
}

// The smallest frame the window system lets the user make still holds a
// 3D view as large as the window-size dialog lets a view be.
TEST_F(ShellTest, TheLeastFrameHoldsAViewOfTheLeastWindowSize) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  // The layout has to settle before anything is measured; the events are delivered so that the
  // sizes below belong to the same state.
  frame().resize(500, 400);
  QApplication::processEvents();
  ASSERT_EQ(view().host()->size(), view().size());
  // The menu, the bars and the status bar around the view.
  const QSize around = frame().size() - view().size();
  // What surrounds the view is taken to need the same room at every frame size. If a 500 x 400
  // frame held a 480 x 300 view, the surround would be 20 x 100, and a least frame of 320 x 300
  // would leave a view of 300 x 200.
  const QSize least_view = frame().minimumSize() - around;
  EXPECT_GE(least_view.width(), kWindowSideMin);
  EXPECT_GE(least_view.height(), kWindowSideMin);
}

TEST_F(ShellTest, KeySTogglesTheShadowsAndSaysSoOverTheViewButCtrlSDoesNot) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  // The starting value is kept rather than assumed, so the test holds whichever way the shadows
  // are set at start-up. Key 83 is S.
  const int shadows = xview().shadow.on;
  platform::send_message(frame().window(), platform::wm::key_down, 83, 0);
  EXPECT_NE(xview().shadow.on, shadows);
  const QImage with_text = picture();
  // Only pure green in the top 24 rows is counted, where the overlay text stands. More than 20
  // such pixels are asked for, so a few stray ones do not pass as text.
  int green = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < with_text.width(); ++x) green += with_text.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
  EXPECT_GT(green, 20) << "the view's overlay text is drawn over the picture";

  // A second press brings the switch back, which gives the Ctrl+S check below a known value to
  // compare with.
  platform::send_message(frame().window(), platform::wm::key_down, 83, 0);
  EXPECT_EQ(xview().shadow.on, shadows);

  // The message carries only the key, so Ctrl has to be marked as held before it is sent. It is
  // released straight after, or the later presses would count as Ctrl combinations too.
  platform::set_key_down(platform::kVkControl, true);
  platform::send_message(frame().window(), platform::wm::key_down, 83, 0);
  platform::set_key_down(platform::kVkControl, false);
  EXPECT_EQ(xview().shadow.on, shadows);

  // A key pressed in the 3D window is the view's own key command, run once
  // (the frame does not take it again from the view's forwarded message).
  platform::send_message(xview().main_window, platform::wm::key_down, 83, 0);
  // A key taken twice would flip the switch and flip it back, so a changed value also proves that
  // it ran an odd number of times.
  EXPECT_NE(xview().shadow.on, shadows);

  // Any other key the frame receives is the view's key command.
  const int around = xview().around_only;
  platform::send_message(frame().window(), platform::wm::key_down, 'H', 0);
  EXPECT_NE(xview().around_only, around);
}

// A print the chosen printer cannot start (none there, or a device that
// refuses to begin) prints nothing and says so, whichever way it was
// asked for; a print that starts says nothing.
TEST_F(ShellTest, APrintThatCannotStartPrintsNothingAndSaysSo) {
  ASSERT_EQ(start({sample("block.fig")}), 1);
  // The folder "missing" is never made, so the page file cannot be created and the print fails at
  // its beginning.
  const std::filesystem::path nowhere = temp.path() / "missing" / "page.pdf";
  const std::string caption = platform::utf8_to_cp932("イメージの印刷");
  const std::string text = platform::utf8_to_cp932("印刷を始められませんでした");
  // Two menu commands and the key P: each way of asking has to end in the same message.
  const std::function<void()> routes[] = {
      [this] { frame().commands().Run(cmd::kPrintImageAsShown); },
      [this] { frame().commands().Run(cmd::kPrintImageWhite); },
      [this] { platform::send_message(frame().window(), platform::wm::key_down, 'P', 0); },
  };
  for (const auto& print : routes) {
    // The answers are scripted before the print runs, in the order they are needed: first the
    // choice of printer, then OK to the message. Caption and text are compared in code page 932,
    // which is why they were converted above.
    prompts.expect_printer(nowhere.string(), 100, 50, 50).expect(caption, text, platform::kIdOk);
    print();
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
  }
  // The counterpart uses the same printer settings with a folder that exists. No message is
  // scripted, only the printer choice, and the page must be written.
  const std::filesystem::path page = temp.path() / "page.pdf";
  prompts.expect_printer(page.string(), 100, 50, 50);
  frame().commands().Run(cmd::kPrintImageWhite);
  EXPECT_TRUE(std::filesystem::exists(page));
}

// No document is open, so the caption ends in the model folder. The title follows a changed name
// or number only when UpdateTitle is called.
TEST_F(ShellTest, CaptionNamesTheUserAndRunNumberBeforeThePath) {
  ASSERT_EQ(start(), 1);
  xview().user_name = "sato";
  xview().run_number = 4321;
  view().UpdateTitle(0);
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio [sato](id:4321) " + shell_test::with_slashes(xview().model_folder));
  // The run number is still 4321 here; an empty user name alone drops both the name and the
  // "(id:...)" part.
  xview().user_name.clear();
  view().UpdateTitle(0);
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(xview().model_folder));
  EXPECT_EQ(app->document().path(), "");
}

}  // namespace
