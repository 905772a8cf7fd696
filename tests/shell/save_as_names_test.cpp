// Names typed into the real save dialog: a name holding a double quote,
// which Qt's dialog would read as a list of quoted names and so take
// another file (here the model's own), is told, nothing is written, and the
// dialog stays.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <map>
#include <string>

#include "platform/files.h"
#include "platform/path_map.h"
#include "platform/text_codec.h"
#include "shell/main_view.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell_test::ShellTest;

// The files below the folder with their bytes.
std::map<std::filesystem::path, std::string> files_below(const std::filesystem::path& folder) {
  std::map<std::filesystem::path, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    files[entry.path()] = platform::read_file(entry.path()).value_or("(folder)");
  return files;
}

class SaveAsNames : public ShellTest {};

TEST_F(SaveAsNames, ANameWithADoubleQuoteIsToldAndWritesNothing) {
  const std::string model = sample("block.fig");
  ASSERT_EQ(start({model}), 1);
  const std::filesystem::path models = platform::find_path(model)->parent_path();
  std::filesystem::create_directories(models / "other");
  const auto before = files_below(models);
  set_file_dialogs(nullptr);
  bool typed_once = false;
  bool stayed = false;
  QTimer poll;
  // The name typed once; any other window the dialog opens over itself is
  // answered, so that a run never waits on it.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (modal == nullptr) return;
    if (dialog == nullptr) {
      // Qt's own question, whether to replace the file it took: Yes, as
      // the user who typed the name wants it written.
      auto* question = qobject_cast<QMessageBox*>(modal);
      if (question != nullptr && question->button(QMessageBox::Yes) != nullptr) question->button(QMessageBox::Yes)->click();
      else QMetaObject::invokeMethod(modal, "reject");
      return;
    }
    if (typed_once) {
      stayed = true;
      dialog->reject();
      return;
    }
    typed_once = true;
    auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(typed, nullptr);
    typed->setText(QStringLiteral("other/ a\"b.fig"));
    // Queued: a window the dialog opens runs its own loop, where this
    // timer goes on only once its call has returned.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
  });
  poll.start(10);
  prompts.expect(platform::utf8_to_cp932("ＫＯＢＵ"), platform::utf8_to_cp932("ファイル名に「\"」は使えません"), 1);
  view().SaveAs();
  poll.stop();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(files_below(models), before);
}

}  // namespace
