// Names typed into the real save dialog: a name holding a double quote,
// which Qt's dialog would read as a list of quoted names and so take
// another file, is told, nothing is written, and the dialog stays.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <set>
#include <string>

#include "platform/path_map.h"
#include "platform/text_codec.h"
#include "shell/main_view.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell_test::ShellTest;

std::set<std::filesystem::path> files_below(const std::filesystem::path& folder) {
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) files.insert(entry.path());
  return files;
}

class SaveAsNames : public ShellTest {};

TEST_F(SaveAsNames, ANameWithADoubleQuoteIsToldAndWritesNothing) {
  const std::string model = sample("block.fig");
  ASSERT_EQ(start({model}), 1);
  const std::filesystem::path models = platform::find_path(model)->parent_path();
  std::filesystem::create_directories(models / "other");
  const std::set<std::filesystem::path> before = files_below(models);
  set_file_dialogs(nullptr);
  bool stayed = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    poll.stop();
    auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(typed, nullptr);
    typed->setText(QStringLiteral("other/ a\"b.fig"));
    QMetaObject::invokeMethod(dialog, "accept");
    stayed = dialog->isVisible();
    dialog->reject();
  });
  poll.start(10);
  prompts.expect(platform::utf8_to_cp932("ＫＯＢＵ"), platform::utf8_to_cp932("ファイル名に「\"」は使えません"), 1);
  EXPECT_EQ(view().SaveAs(), 0);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(files_below(models), before);
}

}  // namespace
