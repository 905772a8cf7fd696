// Lines the reader holds back for a zero byte, and values read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ini/inirw.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;

class HeldLines : public ::testing::Test {
 protected:
  std::string write(const std::string& body) { return dir_.write("held.ini", body).string(); }
  std::string read_back(const std::string& path) { return platform::read_file(path).value_or("<none>"); }
  test_support::TempDir dir_;
};

// A zero byte inside a value, a line of zero bytes and one in a key the
// program then writes: each line after them is read, the held lines are
// found by no lookup and go back as they were, but for the key written.
TEST_F(HeldLines, AZeroByteHoldsBackItsLineAndNoOther) {
  const std::string settei = "\r\n[settei]\r\nm_avi_width=640\r\nwith_nul=a\0b\r\nafter=1\r\n\0\0\0\0\r\n"s;
  const std::string drives = "\r\n[drives]\r\nS=/srv/share\r\n";
  const std::string light = "\r\n[light-window]\r\nlast_light_path=C:\\li\0ghts\\\r\nlast=2\r\n"s;
  const std::string path = write(settei + drives + light);
  Cinirw ini;
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  EXPECT_EQ(ini.held_back_lines(), (std::vector<int>{4, 6, 12}));
  char buffer[64];
  EXPECT_EQ(ini.Lookup("settei", "with_nul", "none", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "none");
  EXPECT_EQ(ini.Lookup("light-window", "last_light_path", "none", buffer, sizeof buffer), 0);
  EXPECT_EQ(ini.GetInt("after", nullptr, "settei", 0), 1);
  EXPECT_STREQ(ini.GetString("S", buffer, sizeof buffer, "drives"), "/srv/share");
  EXPECT_EQ(ini.GetInt("last", nullptr, "light-window", 0), 2);
  ASSERT_EQ(ini.Write(), 1);
  EXPECT_EQ(read_back(path), settei + drives + light);

  ASSERT_EQ(ini.Read(path.c_str()), 1);
  EXPECT_EQ(ini.SetString("last_light_path", "C:\\new\\", "Light-Window"), 1);
  EXPECT_EQ(ini.GetString("last_light_path", buffer, sizeof buffer, "light-window"), std::string("C:\\new\\"));
  EXPECT_EQ(ini.SetString("with_nul", "c", "settei"), 1);
  ASSERT_EQ(ini.Write(), 1);
  EXPECT_EQ(read_back(path), "\r\n[settei]\r\nm_avi_width=640\r\nwith_nul=c\r\nafter=1\r\n\0\0\0\0\r\n"s + drives +
                                 "\r\n[light-window]\r\nlast_light_path=C:\\new\\\r\nlast=2\r\n");
}

// Lines are numbered as an editor counts them (CR LF, LF and CR each end
// one); a zero byte before the first section, in a section's line or in
// a key keeps its line where it was, and takes no section or key.
TEST_F(HeldLines, HeldLinesAreNumberedAndKeepTheirPlace) {
  const std::string body = "lead\0\n[s]\r\nk=1\r\n[t\0]\rx\0=1\r\n\r\nk=2\n"s;
  const std::string path = write(body);
  Cinirw ini;
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  EXPECT_EQ(ini.held_back_lines(), (std::vector<int>{1, 4, 5}));
  ASSERT_EQ(ini_section_table().sections.size(), 1u) << "no section t";
  EXPECT_EQ(ini_section_table().sections[0].keys, (std::vector<std::string>{"k", "", "", "k"}));
  EXPECT_EQ(ini.SetString("x", "3", "s"), 1);
  ASSERT_EQ(ini.Write(), 1);
  EXPECT_EQ(read_back(path), "lead\0\r\n\r\n[s]\r\nk=1\r\n[t\0]\r\nx\0=1\r\nk=2\r\nx=3\r\n"s);
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  EXPECT_EQ(ini.held_back_lines(), (std::vector<int>{1, 5, 6}));
}

// The keys named whole take the rest of their line, "=" and all, and may
// be set to such a value; every other key still ends at a second "=".
TEST_F(HeldLines, WholeKeysHoldEquals) {
  const std::string body =
      "\r\n[light-window]\r\nlast_light_path=C:\\a=b\\c\r\ncut=a=b\r\n"
      "\r\n[Drives]\r\nQ = \"/srv/x=y\" \r\n";
  const std::string path = write(body);
  Cinirw ini;
  ini.whole_keys = {{"LIGHT-window", "last_light_path"}, {"drives", ""}};
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  char buffer[64];
  EXPECT_STREQ(ini.GetString("last_light_path", buffer, sizeof buffer, "light-window"), "C:\\a=b\\c");
  EXPECT_STREQ(ini.GetString("cut", buffer, sizeof buffer, "light-window"), "a");
  EXPECT_STREQ(ini.GetString("q", buffer, sizeof buffer, "drives"), "/srv/x=y");
  ASSERT_EQ(ini.Write(), 1);
  EXPECT_EQ(read_back(path), body) << "lines read whole are kept";

  ASSERT_EQ(ini.Read(path.c_str()), 1);
  EXPECT_EQ(ini.SetString("last_light_path", "D:\\=\\", "light-window"), 1);
  EXPECT_EQ(ini.SetString("R", "==", "drives"), 1);
  EXPECT_EQ(ini.SetString("cut", "x=y", "light-window"), 0);
  EXPECT_EQ(ini.SetString("last_light_path", "D:\\a ", "light-window"), 0) << "the ends are still trimmed";
  ASSERT_EQ(ini.refused().size(), 2u);
  EXPECT_EQ(ini.refused()[0].fault.kind, IniFault::kEquals);
  EXPECT_EQ(ini.refused()[1].fault.kind, IniFault::kEnds);
  ASSERT_EQ(ini.Write(), 1);
  EXPECT_EQ(read_back(path),
            "\r\n[light-window]\r\nlast_light_path=D:\\=\\\r\ncut=a=b\r\n"
            "\r\n[Drives]\r\nQ = \"/srv/x=y\" \r\nR===\r\n");
  ASSERT_EQ(ini.Read(path.c_str()), 1);
  EXPECT_STREQ(ini.GetString("R", buffer, sizeof buffer, "drives"), "==");

  EXPECT_EQ(ini_fault("k", "a=b", true).kind, IniFault::kNone);
  EXPECT_EQ(ini_value_fault("a=b", true).kind, IniFault::kNone);
  EXPECT_EQ(ini_fault("k=", "a", true).kind, IniFault::kEquals) << "a key still ends at its \"=\"";
  EXPECT_EQ(ini_fault("k", "a\nb", true).kind, IniFault::kLineEnd);
}

}  // namespace
