// The login's files and its dialog without the toolkit: which staff names
// pass as file names, the shared folder of "login.txt", the staff list and
// the dialog's OK step.
#include "shell/login/login_files.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "shell/login/login_form.h"
#include "shell/login/staff_name.h"
#include "shell/program_paths.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"

namespace {

std::string sjis(const char* utf8) { return platform::utf8_to_cp932(utf8); }

TEST(StaffNames, OnlyPlainFileNamesPass) {
  struct Case {
    std::string name;
    bool plain;
  };
  const Case cases[] = {
      {"sato", true},
      {sjis("佐藤"), true},
      // Trail bytes 0x5C and 0x7C belong to their characters.
      {sjis("能登"), true},
      {sjis("ポール"), true},
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {"", false},
      {".", false},
      {"..", false},
      {"...", true},
      {"../etc/x", false},
      {"a\\b", false},
      {"a/b", false},
      {"C:x", false},
      {"a;b", false},
      {"a,b", false},
      {"a\tb", false},
      {"a*", false},
      {"a?", false},
      {"\"a\"", false},
      {"<a>", false},
      {"a|b", false},
      {std::string("a\x1f"), false},
      {std::string("a\0b", 3), false},
      {"\x82", false},      // a lead byte without its trail
      {"\x82\x20", false},  // a lead byte with no valid trail
      {"\x85\x40", false},  // a well-formed pair naming no character
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_plain_staff_name(c.name), c.plain) << c.name;
}

class LoginFiles : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) const {
    return stored_path(temp.write(name, bytes));
  }
  test_support::TempDir temp;
};

TEST_F(LoginFiles, TheFirstNonEmptyFirstFieldNamesTheSharedFolder) {
  EXPECT_EQ(read_shared_folder(write("a.txt", "\tS:\\x\r\nS:\\share\r\n")), "S:\\share\\");
  EXPECT_EQ(read_shared_folder(write("b.txt", ",x\n\"T:\\data\\\",other\n")), "T:\\data\\");
  EXPECT_EQ(read_shared_folder(write("c.txt", "\\\\srv\\share\tcomment")), "\\\\srv\\share\\");
  // A folder ending in the trail byte 0x5C of a character still gets its "\".
  EXPECT_EQ(read_shared_folder(write("d.txt", sjis("S:\\能") + "\r\n")), sjis("S:\\能") + "\\");
}

TEST_F(LoginFiles, NoFileOrNoNamedFolderGivesNoLogin) {
  EXPECT_EQ(read_shared_folder(stored_path(temp.path() / "missing.txt")), std::nullopt);
  EXPECT_EQ(read_shared_folder(write("e.txt", "")), std::nullopt);
  EXPECT_EQ(read_shared_folder(write("f.txt", "\t\r\n,,\r\n  \r\n")), std::nullopt);
}

TEST_F(LoginFiles, StaffListKeepsPlainNamesInFileOrderAndCountsTheRest) {
  const std::string list =
      "tanaka\r\n\tignored\r\n,also\r\nsato,desk 3\r\n../etc/x\r\n" + sjis("佐藤") + "\tA\r\na;b\r\n\r\nC:x\n";
  const StaffList staff = read_staff_list(write("staff.txt", list));
  EXPECT_EQ(staff.names, (std::vector<std::string>{"tanaka", "sato", sjis("佐藤")}));
  EXPECT_EQ(staff.refused, 3);
  EXPECT_TRUE(read_staff_list(stored_path(temp.path() / "none.txt")).names.empty());
}

TEST_F(LoginFiles, TheFormOffersTheNamesSortedAndRefusesAnEmptyChoice) {
  test_support::ScriptedPrompter prompts;
  const LoginForm form(write("staff.txt", "tanaka\r\nSato\r\nabe\r\n"));
  EXPECT_EQ(form.names(), (std::vector<std::string>{"abe", "Sato", "tanaka"}));
  EXPECT_TRUE(form.Accept("tanaka"));
  const std::string caption = sjis("ログイン失敗");
  const std::string text = sjis("名前を選んでください。");
  prompts.expect(caption, text, platform::kIdOk).expect(caption, text, platform::kIdOk);
  EXPECT_FALSE(form.Accept(""));
  EXPECT_FALSE(form.Accept("../x")) << "a name the list does not offer";
  ASSERT_EQ(prompts.seen().size(), 2u);
  EXPECT_EQ(prompts.seen()[0].text, text);
}

}  // namespace
