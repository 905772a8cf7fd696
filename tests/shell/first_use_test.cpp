// What a new user meets first: the first picture of a model and Home show
// the whole model, the caption names the model's host path, the print
// preview, the About box, and Qt's own dialogs in Japanese.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "common/geometry/scene_vectors.h"
#include "common/geometry/small_geometry.h"
#include "lib3d/core/ofu_records.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "scene/bridge/cbusmdl.h"
#include "shell/command_ids.h"
#include "shell/document.h"
#include "shell/kobu_app.h"
#include "shell/file_dialogs.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/qt_translation.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"
#include "xview/input/key_codes.h"
#include "xview/view/model_fit.h"

namespace {

using shell_test::ShellTest;


// A cube (block.fig) is as tall as it is wide; the room (room.fig) is
// flat and wide. Both show whole after start-up, and again after Home in a
// window much taller than wide, from where the user last looked.
TEST_F(ShellTest, TheFirstPictureAndHomeShowTheWholeModel) {
  for (const char* name : {"block.fig", "room.fig"}) {
    SCOPED_TRACE(name);
    app.reset();
    ASSERT_EQ(start({sample(name)}), 1);
    XView& v = xview();
    EXPECT_GT(shell_test::expect_box_inside_view(v, "start-up"), 0.8) << "the model fills the view";

    platform::send_message(view().window(), platform::wm::size, 0, platform::pack_point(150, 400));
    const ScenePoint look = v.projection->look_at;
    const ScenePoint toward{2000, 500, 300};
    v.SetCamera({look.x + toward.x, look.y + toward.y, look.z + toward.z}, look, 0, 0);
    v.flight_time = 0;
    view().OnKeyDown(kVkHome);
    EXPECT_GT(shell_test::expect_box_inside_view(v, "Home"), 0.8);
    // The camera keeps the direction it had.
    ScenePoint was{0, 0, 0}, now{0, 0, 0};
    vec3_normalize_to(toward, &was);
    vec3_direction_to(v.projection->look_at, v.projection->eye, &now);
    EXPECT_NEAR(vec3_distance(was, now), 0, 1e-9);
  }
}

TEST_F(ShellTest, AModelThatGivesAnEyePointOpensAtThatEye) {
  const std::string model = write_beside_program(
      "models/eye.fig", "set\teye point\t100\t-200\t50\t1\t2\t3\t35\r\ntrunk,name=A\r\nbox,name=b\r\n");
  ASSERT_EQ(start({model}), 1);
  EXPECT_NEAR(vec3_distance(xview().projection->eye, {100, -200, 50}), 0, 1e-9);
  EXPECT_NEAR(vec3_distance(xview().projection->look_at, {1, 2, 3}), 0, 1e-9);
  EXPECT_DOUBLE_EQ(xview().projection->lens, 35);
}

// The model's host path with "/" as the user knows it; the document and
// the recent files keep the stored form.
TEST_F(ShellTest, TheCaptionShowsTheHostPathOfTheModel) {
  const std::string model = sample("block.fig");
  ASSERT_EQ(model.front(), '\\');
  ASSERT_EQ(start({model}), 1);
  EXPECT_EQ(frame().windowTitle().toStdString(), "KOBUstudio " + shell_test::with_slashes(model));
  EXPECT_EQ(app->document().path(), model);
  EXPECT_EQ(app->recent().entries().front(), model);
}

// Runs once the next modal dialog is open; it must close the dialog.
void when_dialog_opens(std::function<void(QWidget*)> look, int tries = 100) {
  QTimer::singleShot(10, [look = std::move(look), tries]() mutable {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog != nullptr) return look(dialog);
    if (tries > 0) return when_dialog_opens(std::move(look), tries - 1);
    ADD_FAILURE() << "no dialog came";
  });
}

// The preview of the empty page the framework's print draws, on the
// default printer's paper or A4; no print dialog is asked for (the
// scripted prompter would fail on one).
TEST_F(ShellTest, PrintPreviewShowsOneEmptyPageWithoutAPrinter) {
  ASSERT_EQ(start(), 1);
  const QPrinterInfo system = QPrinterInfo::defaultPrinter();
  const QPageSize::PageSizeId paper = system.isNull() ? QPageSize::A4 : system.defaultPageSize().id();
  bool seen = false;
  when_dialog_opens([&](QWidget* dialog) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
    ASSERT_NE(preview, nullptr);
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    pages->updatePreview();
    EXPECT_EQ(pages->pageCount(), 1);
    EXPECT_EQ(preview->printer()->pageLayout().pageSize().id(), paper);
    seen = true;
    preview->reject();
  });
  EXPECT_TRUE(frame().commands().Run(cmd::kPrintPreview));
  EXPECT_TRUE(seen);
}

TEST_F(ShellTest, TheAboutBoxNamesTheVersion) {
  ASSERT_EQ(start(), 1);
  QString text, title;
  when_dialog_opens([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    box->accept();
  });
  EXPECT_TRUE(frame().commands().Run(cmd::kAppAbout));
  EXPECT_EQ(title, QStringLiteral("KOBUについて"));
  EXPECT_TRUE(text.contains(QStringLiteral(KOBU_VERSION))) << text.toStdString();
}

// The file dialog of File Open as the program shows it, once Qt's
// Japanese translation is installed as at start-up; the proposed name
// stays the program's own.
TEST(QtJapanese, TheOpenDialogsButtonsAreJapanese) {
  ASSERT_TRUE(install_qt_japanese());
  QString accept, reject, name;
  when_dialog_opens([&](QWidget* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr) << "not Qt's own file dialog";
    const QList<QAbstractButton*> all = buttons->buttons();
    for (QAbstractButton* b : all) {
      if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) accept = b->text();
      if (buttons->buttonRole(b) == QDialogButtonBox::RejectRole) reject = b->text();
    }
    if (auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name = line->text();
    qobject_cast<QDialog*>(dialog)->reject();
  });
  FileDialogRequest request;
  request.proposed = "\\tmp\\newkobu.fig";
  request.default_ext = ".fig";
  request.filter = model_file_filter();
  EXPECT_FALSE(file_dialogs().open_file(request).has_value());
  EXPECT_TRUE(accept.startsWith(QStringLiteral("開く"))) << accept.toStdString();
  EXPECT_EQ(reject, QStringLiteral("キャンセル"));
  EXPECT_EQ(name, QStringLiteral("newkobu.fig"));
}

}  // namespace
