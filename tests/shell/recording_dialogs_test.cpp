// The widgets of the recording-format, window-size, display and layout
// dialogs: their texts, their buttons and their refusals.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/text_codec.h"
#include "shell/recording/avi_format_dialog.h"
#include "shell/recording/display_dialog.h"
#include "shell/recording/window_layout_dialog.h"
#include "shell/recording/window_layout_form.h"
#include "shell/recording/window_size_dialog.h"
#include "shell/main_view.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell_test::ShellTest;

// Looks a control up by its object name, the decimal form of its id, so 1177 finds the child named
// "1177". W narrows the search to that widget type, and a control of another type counts as not
// found. The id is printed with the failure because a null pointer is still returned to the
// caller.
template <typename W = QWidget>
W* control(QWidget& dialog, int id) {
  W* found = dialog.findChild<W*>(QString::number(id));
  EXPECT_NE(found, nullptr) << id;
  return found;
}

// Captions and box texts are compared as code page 932 bytes, while widget texts are compared as
// QString.
const std::string kAppCaption = platform::utf8_to_cp932("ＫＯＢＵ");

class RecordingDialogs : public ShellTest {};

TEST_F(RecordingDialogs, TheFormatDialogsPresetsSetTheSizeAndAnEditWithoutAWholeNumberIsRefused) {
  CAviSizeDLG dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ＡＶＩ記録フォーマット"));
  // The data is filled before Show(), which puts it into the edits. The width of 500 matches no
  // preset, so the first click has to change it.
  dialog.data.width = 500;
  dialog.data.fps = 30;
  dialog.data.avi_path = platform::utf8_to_cp932("c:\\動画\\a.avi");
  dialog.Show();
  EXPECT_EQ(control<QLineEdit>(dialog, 1177)->text(), QStringLiteral("c:\\動画\\a.avi"));
  EXPECT_EQ(control<QAbstractButton>(dialog, 1244)->text(), QStringLiteral("コマ落とし（２で倍速になります）"));
  const struct {
    int button, width, height;
  } presets[] = {{1191, 320, 240}, {1195, 160, 120}, {1190, 640, 480}};
  // A preset writes through to dialog.data at the click, without waiting for OK.
  for (const auto& p : presets) {
    control<QPushButton>(dialog, p.button)->click();
    EXPECT_EQ(control<QLineEdit>(dialog, 1175)->text().toInt(), p.width);
    EXPECT_EQ(control<QLineEdit>(dialog, 1176)->text().toInt(), p.height);
    EXPECT_EQ(dialog.data.width, p.width);
  }
  control<QLineEdit>(dialog, 1197)->setText(QStringLiteral("2.5"));
  // The box opens inside accept(), so its answer has to be queued first. Edit 1197 holds the frame
  // rate, and "2.5" is no whole number.
  prompts.expect(kAppCaption, platform::utf8_to_cp932("整数を入力してください。"), 1);
  dialog.accept();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  control<QLineEdit>(dialog, 1197)->setText(QStringLiteral("2"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.data.fps, 2);  // held to 5..30 when the command applies it
  // The path went from code page 932 into the edit and back, and its Japanese folder name must
  // survive both conversions.
  EXPECT_EQ(dialog.data.avi_path, platform::utf8_to_cp932("c:\\動画\\a.avi"));
}

TEST_F(RecordingDialogs, TheFormatDialogsArrowChoosesTheMoviePath) {
  CAviSizeDLG dialog(nullptr);
  dialog.data.avi_path = "c:\\0\\out.avi";
  dialog.Show();
  // An empty answer stands for a cancelled file dialog, which must leave the path in the edit as
  // it was.
  dialogs.answer(std::nullopt);
  control<QPushButton>(dialog, 1178)->click();
  EXPECT_EQ(control<QLineEdit>(dialog, 1177)->text(), QStringLiteral("c:\\0\\out.avi"));
  dialogs.answer("d:\\movies\\b.avi");
  control<QPushButton>(dialog, 1178)->click();
  EXPECT_EQ(control<QLineEdit>(dialog, 1177)->text(), QStringLiteral("d:\\movies\\b.avi"));
  // Stops the test here if a request is absent, since the next lines index into the list.
  ASSERT_EQ(dialogs.seen.size(), 2u);
  EXPECT_EQ(dialogs.seen[0].proposed, "c:\\0\\out.avi");
  EXPECT_EQ(dialogs.seen[0].default_ext, "out.avi");
  EXPECT_EQ(dialogs.seen[0].filter, platform::utf8_to_cp932("ＡＶＩ|*.avi;|All(*.*)|*.*||"));
  // The second arrow, 1179, serves the path of the numbered pictures in edit 1213. Its request is
  // the third one recorded, hence seen[2].
  dialogs.answer("d:\\frames\\xxx.xxx");
  control<QPushButton>(dialog, 1179)->click();
  EXPECT_EQ(dialogs.seen[2].filter, platform::utf8_to_cp932("連続ＢＭＰ|*.xxx|All(*.*)|*.*||"));
  EXPECT_EQ(control<QLineEdit>(dialog, 1213)->text(), QStringLiteral("d:\\frames\\xxx.xxx"));
}

// Texts the settings file would read back as others (a blank at an end,
// "=") are told in one box when OK takes them; the dialog still takes them
// for this run. Texts it keeps are taken without a word.
TEST_F(RecordingDialogs, TheFormatDialogTellsWhichTypedTextsTheSettingsCannotKeep) {
  CAviSizeDLG dialog(nullptr);
  dialog.data.width = 640;
  dialog.data.height = 480;
  dialog.data.fps = 30;
  dialog.data.frame_step = 3;
  dialog.Show();
  // Three texts are tried: a trailing blank in the target item, "=" in the target content, and a
  // movie path with both a blank and "=" inside its folder name. Only the first two are reported.
  control<QLineEdit>(dialog, 1192)->setText(QStringLiteral("camera "));
  control<QLineEdit>(dialog, 1193)->setText(QStringLiteral("a=b"));
  control<QLineEdit>(dialog, 1177)->setText(QStringLiteral("c:\\動画 a=b\\out.avi"));
  // Only the first complaint is named here; the second is looked up in the recorded text, which
  // must come from the same box.
  prompts.expect(kAppCaption, platform::utf8_to_cp932("表示非表示のターゲットの項目：先頭か末尾に空白、タブまたは「\"」があります。"),
                 platform::kIdOk);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(prompts.seen().size(), 1u);
  const std::string told = prompts.seen()[0].text;
  EXPECT_NE(told.find(platform::utf8_to_cp932("表示非表示のターゲットの内容：「=」を含んでいます。")), std::string::npos);
  EXPECT_EQ(told.find(platform::utf8_to_cp932("AVIファイルのフォルダー")), std::string::npos);
  // The warning changes nothing in the data: the trailing blank is still there after OK.
  EXPECT_EQ(dialog.data.target_item, "camera ");
  EXPECT_EQ(dialog.data.target_content, "a=b");

  // The same dialog is accepted again with harmless texts, so a count still at 1 proves that no
  // second box came up.
  control<QLineEdit>(dialog, 1192)->setText(QStringLiteral("camera"));
  control<QLineEdit>(dialog, 1193)->setText(QStringLiteral("*"));
  dialog.accept();
  EXPECT_EQ(prompts.seen().size(), 1u) << "texts the settings keep are taken without a box";
}

// Starting values that differ from what the tests type, so that a group left alone can be told
// from one that was taken: a window width still at 640 was not read from its edit.
WindowSizeData window_defaults() {
  WindowSizeData d;
  d.window_width = 640;
  d.window_height = 480;
  d.image_folder = ".";
  d.image_width = 100;
  d.image_height = 200;
  d.auto_width = 100;
  d.auto_height = 250;
  d.eye_distance = 65;
  d.png = 1;
  return d;
}

TEST_F(RecordingDialogs, TheWindowSizeGroupButtonsCloseWithTheirGroupsFlag) {
  // Each group button has its own bit, and OK, listed as button 1, sets them all: 1 + 2 + 4 = 7.
  const struct {
    int button, flag;
  } groups[] = {{1232, 1}, {1230, 2}, {1231, 4}, {1, 7}};
  for (const auto& g : groups) {
    // A new dialog for each row, because a button closes it and changes its data.
    CSetWinSize dialog(nullptr);
    dialog.data = window_defaults();
    dialog.Show();
    // Both entries lie below their minimum: a window width of 10 is raised to 16, an image width
    // of 5 to 8.
    control<QLineEdit>(dialog, 1047)->setText(QStringLiteral("10"));
    control<QLineEdit>(dialog, 1050)->setText(QStringLiteral("5"));
    control<QCheckBox>(dialog, 1248)->setChecked(true);
    control<QRadioButton>(dialog, 1260)->setChecked(true);
    if (g.button == 1) dialog.accept();
    else control<QPushButton>(dialog, g.button)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << g.button;
    EXPECT_EQ(dialog.data.changes, g.flag) << g.button;
    // Button 1231 has flag 4, so neither bit tested here is set and both widths keep 640 and 100.
    EXPECT_EQ(dialog.data.window_width, (g.flag & 1) != 0 ? 16 : 640) << g.button;
    EXPECT_EQ(dialog.data.image_width, (g.flag & 2) != 0 ? 8 : 100) << g.button;
    // The picture format and the stereo mode are read whichever button closes the dialog, so they
    // are expected in every row.
    EXPECT_EQ(dialog.data.bmp, 1);
    EXPECT_EQ(dialog.data.stereo_mode, 2);
  }
}

// The image folder is told only by the buttons that take it.
TEST_F(RecordingDialogs, AnImageFolderTheSettingsCannotKeepIsToldWhenItsGroupIsTaken) {
  const struct {
    int button;
    bool told;
  } buttons[] = {{1232, false}, {1231, false}, {1230, true}, {1, true}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button);
    CSetWinSize dialog(nullptr);
    dialog.data = window_defaults();
    dialog.Show();
    // The leading blank is what the settings file would lose.
    control<QLineEdit>(dialog, 1049)->setText(QStringLiteral(" images"));
    if (b.told)
      prompts.expect(kAppCaption, platform::utf8_to_cp932("イメージを記録するフォルダ名：先頭か末尾"), platform::kIdOk);
    if (b.button == 1) dialog.accept();
    else control<QPushButton>(dialog, b.button)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // As in the format dialog, the warning does not refuse the text: a button that takes the
    // folder stores it with its blank, the others keep ".".
    EXPECT_EQ(dialog.data.image_folder, b.told ? " images" : ".");
  }
}

TEST_F(RecordingDialogs, AnEyeDistanceThatIsNoNumberIsToldOnceAndTheDialogStaysOpen) {
  CSetWinSize dialog(nullptr);
  dialog.data = window_defaults();
  dialog.data.stereo_mode = -1;  // a mode without a button
  dialog.Show();
  // Mode -1 must leave all three radio buttons off rather than fall back to one of them.
  for (const int id : {1258, 1259, 1260}) EXPECT_FALSE(control<QRadioButton>(dialog, id)->isChecked());
  EXPECT_EQ(control<QRadioButton>(dialog, 1260)->text(), QStringLiteral("赤青（アナグリフ）"));
  control<QLineEdit>(dialog, 1242)->setText(QStringLiteral("abc"));
  // Button 1232 takes only the window size, yet it is refused as well: the eye distance is checked
  // before any group is taken, so changes stays 0 and the distance stays 65.
  for (const int button : {1232, 1}) {
    prompts.expect(kAppCaption, platform::utf8_to_cp932("数字を入力してください。"), 1);
    if (button == 1) dialog.accept();
    else control<QPushButton>(dialog, button)->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.data.changes, 0);
    EXPECT_EQ(dialog.data.eye_distance, 65);
  }
  EXPECT_EQ(prompts.seen().size(), 2u);
  // A negative distance is a valid number and is stored unclamped.
  control<QLineEdit>(dialog, 1242)->setText(QStringLiteral("-50"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.data.eye_distance, -50);
  // With no radio button chosen, OK hands back the mode the dialog was given.
  EXPECT_EQ(dialog.data.stereo_mode, -1);
}

TEST_F(RecordingDialogs, TheDisplayDialogShowsAndReadsItsThreeSwitches) {
  // The values are the comment display, the work plane mesh and the jump switch, in that order.
  // The first two are flipped below and the third is left alone, so Read() must return 0, 1, 1.
  CDlg_Settei dialog(nullptr, {1, 0, 1});
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("設定"));
  EXPECT_TRUE(control<QCheckBox>(dialog, 1082)->isChecked());
  EXPECT_FALSE(control<QCheckBox>(dialog, 1080)->isChecked());
  EXPECT_EQ(control<QCheckBox>(dialog, 1083)->text(), QStringLiteral("データ変更があってもジャンプする"));
  control<QCheckBox>(dialog, 1082)->setChecked(false);
  control<QCheckBox>(dialog, 1080)->setChecked(true);
  const DisplayData d = dialog.Read();
  EXPECT_EQ(d.comment_display, 0);
  EXPECT_EQ(d.work_plane_mesh, 1);
  EXPECT_EQ(d.jump_when_modified, 1);
}

TEST_F(RecordingDialogs, EnterClosesTheLayoutDialogWithOkAndTheNameUnchanged) {
  // The form works on the view's tool windows, so the program has to be started first.
  ASSERT_EQ(start(), 1);
  WindowLayoutForm form(view().tool_windows(), "standard.wlt");
  CDlgWinLayout dialog(nullptr, form);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("窓のレイアウト記録"));
  EXPECT_EQ(control<QPushButton>(dialog, 1230)->text(), QStringLiteral("読み込む"));
  EXPECT_EQ(control<QPushButton>(dialog, 1243)->text(), QStringLiteral("記録する"));
  dialogs.answer(std::nullopt);  // a cancelled file dialog leaves it open
  control<QPushButton>(dialog, 1230)->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // sendEvent delivers the key before it returns and does not take ownership, so the event can
  // live on the stack and the result can be read straight away.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &enter);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(form.name(), "standard.wlt");
}

}  // namespace
