// The shell policy: what reaches the desktop, what is refused and what asks
// first.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/path_map.h"
#include "platform/shell_open.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// プログラムの起動
const char* const kCaption = "\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xcc\x8bN\x93\xae";

// Maps drive K: to a temporary folder holding one sample of each kind the policy tells apart: a
// plain document, a launcher, an executable file and a folder. The drive map is shared by the
// process, so the destructor clears it; its body runs before temp is destroyed, so the map does
// not outlive the folder it names.
class ShellOpen : public ::testing::Test {
 protected:
  ShellOpen() {
    platform::path_map().map_drive('K', temp.path());
    temp.write("doc.txt", "text");
    temp.write("run.desktop", "[Desktop Entry]");
    temp.write("tool", "#!/bin/sh\n");
    // The name has no extension, so the execute bit is what marks this file as a program.
    fs::permissions(temp.path() / "tool", fs::perms::owner_exec, fs::perm_options::add);
    fs::create_directories(temp.path() / "folder");
  }
  ~ShellOpen() override { platform::path_map().clear(); }
  test_support::TempDir temp;
  test_support::RecordingDesktop desktop;
  test_support::ScriptedPrompter prompts;
  platform::ShellPolicy off{false}, on{true};
};

TEST_F(ShellOpen, WebPagesFilesAndFoldersOpen) {
  using R = platform::ShellResult;
  EXPECT_EQ(platform::shell_open("https://example.org/a", off), R::opened);
  EXPECT_EQ(platform::shell_open("HTTP://example.org/b", off), R::opened);
  EXPECT_EQ(platform::shell_open("K:\\doc.txt", off), R::opened);
  EXPECT_EQ(platform::shell_open("file://K:\\folder", off), R::opened);
  EXPECT_EQ(platform::shell_open("K:\\missing.txt", off), R::failed);
  EXPECT_EQ(platform::shell_open("javascript://alert", off), R::refused);
  EXPECT_EQ(platform::shell_open("smb://host/share", off), R::refused);
  // Of the seven calls, the missing file and the two other schemes must not reach the desktop.
  // Entries 2 and 3 show that K: paths arrive there as real file system paths.
  ASSERT_EQ(desktop.opened.size(), 4u);
  EXPECT_EQ(desktop.opened[0], "https://example.org/a");
  EXPECT_EQ(fs::path(desktop.opened[2]), temp.path() / "doc.txt");
  EXPECT_EQ(fs::path(desktop.opened[3]), temp.path() / "folder");
  EXPECT_TRUE(desktop.started.empty());
}

TEST_F(ShellOpen, ProgramsAreRefusedWhileTheSettingIsOff) {
  // Both scripted answers are OK, so a refusal here comes from the setting and not from the user.
  prompts.expect(kCaption, "K:\\tool -x", platform::kIdOk);
  prompts.expect(kCaption, "K:\\run.desktop", platform::kIdOk);
  EXPECT_EQ(platform::shell_start_program("K:\\tool", "-x", off), platform::ShellResult::refused);
  EXPECT_EQ(platform::shell_open("K:\\run.desktop", off), platform::ShellResult::refused) << "a launcher is a program";
  EXPECT_TRUE(desktop.started.empty());
  EXPECT_TRUE(desktop.opened.empty());
}

TEST_F(ShellOpen, ProgramsStartOnlyWhenTheUserConfirms) {
  // The same question is scripted twice, first answered with Cancel and then with OK. Its text is
  // the program path as given, a space and the raw parameters, quotes included.
  prompts.expect(kCaption, "K:\\tool a \"b c\"", platform::kIdCancel);
  prompts.expect(kCaption, "K:\\tool a \"b c\"", platform::kIdOk);
  EXPECT_EQ(platform::shell_start_program("K:\\tool", "a \"b c\"", on), platform::ShellResult::refused);
  EXPECT_TRUE(desktop.started.empty());
  EXPECT_EQ(platform::shell_start_program("K:\\tool", "a \"b c\"", on), platform::ShellResult::opened);
  ASSERT_EQ(desktop.started.size(), 1u);
  EXPECT_EQ(desktop.started[0].program, temp.path() / "tool");
  // The quotes group words and are then dropped: a "b c" becomes the two arguments a and b c.
  EXPECT_EQ(desktop.started[0].arguments, (std::vector<std::string>{"a", "b c"}));
  EXPECT_EQ(platform::shell_start_program("K:\\none", "", on), platform::ShellResult::failed);
}

TEST_F(ShellOpen, ProgramFilesAndParameters) {
  EXPECT_TRUE(platform::is_program_file(temp.path() / "tool"));
  EXPECT_TRUE(platform::is_program_file(temp.path() / "run.desktop"));
  EXPECT_FALSE(platform::is_program_file(temp.path() / "doc.txt"));
  // A folder usually carries execute bits too, which there mean search permission, so the bits
  // alone must not decide.
  EXPECT_FALSE(platform::is_program_file(temp.path() / "folder"));
  // Outer spaces yield no arguments, an empty pair of quotes yields an empty one, and text
  // touching a closing quote joins the same argument, so "x y"z gives x yz.
  EXPECT_EQ(platform::split_parameters("  a  \"\" \"x y\"z "), (std::vector<std::string>{"a", "", "x yz"}));
}

}  // namespace
