// The program on the desktop's clipboard of a real X display, another
// program (clipboard_peer) at the other end: the picture and the model text
// the program copies reach that program, model text that program offers
// pastes as a trunk, and a paste into the text fields from a clipboard that
// no program owns pastes nothing. Only on X (panels.text_fields_x11).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "panels/install/panels_install.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/qt_clipboard_store.h"
#include "platform/text_codec.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/bridge/sub_modelar.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

class ClipboardWithOtherPrograms : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X display";
    clipboard.emplace();
    ASSERT_EQ(start({sample("room.fig")}), 1);
  }
  void TearDown() override {
    for (const int slot : {kSlotSearch, kSlotPose, kSlotAttribute, kSlotLight, kSlotExcom})
      register_tool_window(slot, {});
  }

  // Runs the peer with the event loop turning, so that this program can
  // answer its requests; what it printed.
  static QByteArray peer(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KOBU_CLIPBOARD_PEER), args);
    EXPECT_TRUE(QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 30000));
    return p.readAllStandardOutput();
  }

  // The program's own text on the clipboard (Shift-JIS).
  static std::string own_text() {
    std::string text;
    if (!platform::clipboard_open()) return text;
    if (platform::MemHandle block = platform::clipboard_get_data(platform::kClipText)) {
      text = static_cast<const char*>(platform::mem_lock(block));
      platform::mem_unlock(block);
    }
    platform::clipboard_close();
    return text;
  }

  std::optional<platform::DesktopClipboard> clipboard;
};

TEST_F(ClipboardWithOtherPrograms, ThePictureCopiedReachesAnotherProgram) {
  ASSERT_TRUE(frame().commands().Run(cmd::kEditCopy));
  EXPECT_TRUE(peer({"types"}).split('\n').contains("image/png"));
  const QImage png = QImage::fromData(peer({"get", "image/png"}), "PNG");
  _R3idViewport viewport{};
  xview().bridge->Modelar()->GetViewport(viewport);
  ASSERT_GT(viewport.width, 0);
  EXPECT_EQ(png.size(), QSize(viewport.width, viewport.height));
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
            QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32));
}

// The popup's "トランクだけ" on the table: other programs read its model text as
// UTF-8 text, and the program's own Shift-JIS bytes under their own type.
TEST_F(ClipboardWithOtherPrograms, TheModelTextCopiedReachesAnotherProgram) {
  XTrunk* table = xview().GetTrunk(2);
  view().popup_pick = {table, table->number, -1, -1, {}};
  ASSERT_TRUE(frame().commands().Run(cmd::kCopyTrunk));
  const std::string text = own_text();
  ASSERT_EQ(text.rfind("trunk", 0), 0u) << text;
  EXPECT_NE(text.find("table"), std::string::npos);
  EXPECT_EQ(peer({"get", "text/plain"}).toStdString(), platform::cp932_to_utf8(text));
  // The whole clipboard block: the text, then its NUL padding.
  EXPECT_STREQ(peer({"get", "application/x-kobu-cp932-text"}).constData(), text.c_str());
}

// Two lines of room.fig offered as plain text by another program: the paste
// makes the table a trunk of the model, with no "書式不明" box.
TEST_F(ClipboardWithOtherPrograms, ModelTextOfAnotherProgramPastesAsATrunk) {
  const std::filesystem::path lines = temp.path() / "table.txt";
  std::ofstream(lines, std::ios::binary)
      << "trunk\t-1800\t-900\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\tcopied\r\n"
         "box\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1200\t800\t700\t0\t0\t0\t0\t0\t0\t150\t90\t40\t0\t0\t0\t0\t0\t0\r\n";
  QProcess offer;
  offer.start(QStringLiteral(KOBU_CLIPBOARD_PEER), {"put", "text/plain", QString::fromStdString(lines.string())});
  ASSERT_TRUE(QTest::qWaitFor([&offer] { return offer.canReadLine() || offer.state() == QProcess::NotRunning; }));
  ASSERT_EQ(offer.readLine(), "ready\n");
  const int trunks = xview().trunk_count;
  ASSERT_TRUE(frame().commands().Run(cmd::kEditPaste));
  offer.kill();
  offer.waitForFinished();
  ASSERT_EQ(xview().trunk_count, trunks + 1);
  XTrunk* pasted = xview().GetTrunk(trunks);
  ASSERT_NE(pasted->head_record().name, nullptr);
  EXPECT_STREQ(pasted->head_record().name, "copied");
  EXPECT_EQ(pasted->item_count(), 2);
}

// Nothing copied since the display started, or the copying program gone:
// Ctrl+V, Shift+Insert and Ctrl+Shift+Insert (the selection's paste) leave
// the fields as they were.
TEST_F(ClipboardWithOtherPrograms, APasteFromAClipboardNoProgramOwnsPastesNothingIntoTheFields) {
  register_panel_windows();
  QGuiApplication::clipboard()->clear();
  QGuiApplication::clipboard()->clear(QClipboard::Selection);
  ASSERT_TRUE(peer({"types"}).isEmpty());
  const int trunks = xview().trunk_count;
  for (const auto& [slot, id] : {std::pair{kSlotAttribute, "1051"}, std::pair{kSlotExcom, "1218"}}) {
    SCOPED_TRACE(id);
    view().tool_windows().Show(slot, 1);
    ToolWindow* window = view().tool_windows()[slot].window.get();
    ASSERT_NE(window, nullptr);
    auto* field = window->dialog().findChild<QPlainTextEdit*>(id);
    ASSERT_NE(field, nullptr);
    field->setPlainText("abc");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->toPlainText(), "abc");
    view().tool_windows().Show(slot, 0);
  }
  EXPECT_EQ(xview().trunk_count, trunks);
}

}  // namespace
