// Paths the user reads in menus and message boxes are this machine's host
// paths; the settings file keeps the stored form.
#include <QAction>
#include <QMenu>

#include <filesystem>

#include "platform/text_codec.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell_test::ShellTest;

// The recent-file entries of the menu as it opens.
std::vector<std::string> recent_entries(MainFrame& frame) {
  std::vector<std::string> texts;
  QAction* marker = frame.action(cmd::kRecentFirst);
  if (marker == nullptr) return texts;
  for (QObject* owner : marker->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(owner)) {
      emit menu->aboutToShow();
      for (QAction* a : menu->actions())
        if (a->property("recent").toBool()) texts.push_back(a->text().toStdString());
    }
  return texts;
}

TEST_F(ShellTest, RecentFileEntriesShowHostPathsWhileTheSettingsKeepTheStoredOnes) {
  const std::filesystem::path rooted = temp.path() / "a" / "one.fig";
  const std::filesystem::path on_drive = temp.path() / "b" / "two.fig";
  temp.write("a/one.fig", "trunk\r\n");
  temp.write("b/two.fig", "trunk\r\n");
  // One kept rooted, one with the drive letter the host's root is mapped to.
  const std::string kept[] = {stored_path(rooted), std::string{kHostDrive, ':'} + stored_path(on_drive)};
  write_beside_program("kobu.ini", "[Recent File List]\r\nfile1=" + kept[0] + "\r\nfile2=" + kept[1] + "\r\n");
  ASSERT_EQ(start(), 1);
  EXPECT_EQ(recent_entries(frame()), (std::vector<std::string>{"&1 " + rooted.string(), "&2 " + on_drive.string()}));
  ASSERT_TRUE(view().SaveSettings());
  const std::string text = settings_text();
  EXPECT_NE(text.find("file1=" + kept[0] + "\r\nfile2=" + kept[1] + "\r\n"), std::string::npos) << text;
}

TEST_F(ShellTest, TheBoxOfAFileNotFoundNamesItsHostPath) {
  ASSERT_EQ(start(), 1);
  // In a folder that exists and in one that does not.
  for (const std::filesystem::path& missing : {temp.path() / "missing.fig", temp.path() / "sub" / "nothere.fig"}) {
    SCOPED_TRACE(missing.string());
    prompts.expect(platform::utf8_to_cp932("開く"), missing.string(), 1);
    EXPECT_EQ(app->OpenDocumentFile(stored_path(missing)), 0);
    ASSERT_FALSE(prompts.seen().empty());
    EXPECT_EQ(prompts.seen().back().text.find('\\'), std::string::npos) << prompts.seen().back().text;
  }
}

}  // namespace
