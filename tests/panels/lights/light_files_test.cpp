// Lighting and background-colour files: the exact bytes written, what the
// reader accepts, Shift-JIS through iconv, and the buttons' dialogs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "panels/lights/light_file_commands.h"
#include "panels/lights/light_files.h"
#include "panels/lights/light_form.h"
#include "platform/prompts.h"
#include "scene/tree/xtrunk.h"
#include "tests/panels/panel_fixture.h"

namespace {

using panels_test::sj;

// Gives the tests raw access to files in the temporary folder. Names given here and names given to
// stored() mean the same files.
class LightFilesTest : public panels_test::PanelTest {
 protected:
  // Binary mode keeps CR LF as it is, so the line ends are part of each comparison.
  std::string bytes(const std::string& name) const {
    std::ifstream in(temp.path() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // reader opens it.
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(temp.path() / name, std::ios::binary) << text;
  }
};

TEST_F(LightFilesTest, DefaultsAndBackgroundAreWrittenExactly) {
  view.InitShadowDefaults();
  // One line for each factor, sun before head, with three decimals and TABs between the cells.
  ASSERT_EQ(WriteLightFile(view, stored("a.ltg")), 1);
  EXPECT_EQ(bytes("a.ltg"),
            "set\tsun amb\t0.200\r\nset\tsun dif\t0.700\r\nset\tsun spe\t0.000\r\n"
            "set\thead amb\t0.000\r\nset\thead dif\t0.700\r\nset\thead spe\t1.000\r\n");
  // The colour is written as separate decimal components in the order red, green, blue, so 32 + 64
  // * 256 becomes 32, 64, 0.
  view.background_colour = 32 + 64 * 256;
  ASSERT_EQ(WriteBackColorFile(view, stored("a.bkc")), 1);
  EXPECT_EQ(bytes("a.bkc"), "set\thaikei\t32\t64\t0\r\n");
}

TEST_F(LightFilesTest, WriteReadWriteIsByteIdentical) {
  // The values fit into the three decimals of the file, so nothing is lost on the way through the
  // text.
  view.lights.sun_factors[0] = 0.125;
  view.lights.head_factors[2] = 0.333;
  // Red 1, green 127 and blue 255 are all different, so components written or read in the wrong
  // order would show.
  view.background_colour = 0x00FF7F01;
  ASSERT_EQ(WriteLightFile(view, stored("a.ltg")), 1);
  ASSERT_EQ(WriteBackColorFile(view, stored("a.bkc")), 1);
  // A second view takes the values, so what it writes can only come from the files and not from
  // settings still held by the first.
  XView other(owner.handle(), nullptr);
  ASSERT_EQ(read_setting_lines(other, stored("a.ltg")), 1);
  ASSERT_EQ(read_setting_lines(other, stored("a.bkc")), 1);
  ASSERT_EQ(WriteLightFile(other, stored("b.ltg")), 1);
  ASSERT_EQ(WriteBackColorFile(other, stored("b.bkc")), 1);
  EXPECT_EQ(bytes("a.ltg"), bytes("b.ltg"));
  EXPECT_EQ(bytes("a.bkc"), bytes("b.bkc"));
}

TEST_F(LightFilesTest, ReaderTakesSetLinesInAnyCaseAndAnyKey) {
  view.shadow.on = 0;
  // The lines differ on purpose: commas or TABs as separators, "set" in three spellings, CR LF or
  // a bare LF, and no line end after the last. The file is named as a light file but also holds
  // shadow and background keys.
  put("c.ltg",
      "SET,sun amb,0.5\r\n"
      "comment\tsun dif\t0.9\r\n"
      "set\tshadow_disp_sw\t1\n"
      "Set\thaikei\t1\t2\t3");
  ASSERT_EQ(read_setting_lines(view, stored("c.ltg")), 1);
  EXPECT_EQ(view.lights.sun_factors[0], 0.5);
  EXPECT_NE(view.lights.sun_factors[1], 0.9) << "only set lines are read";
  EXPECT_EQ(view.shadow.on, 1);
  EXPECT_EQ(view.background_colour, 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(read_setting_lines(view, stored("missing.ltg")), 0);
}

TEST_F(LightFilesTest, ButtonsUseTheLastFolderAndMarkOnlyAGoodRead) {
  LightForm form(view);
  // An empty last path shows which steps set the folder: a cancelled or failed read must leave it
  // empty.
  view.lights.last_light_path.clear();
  view.root->modified = 0;

  dialogs.answer(std::nullopt);
  EXPECT_FALSE(read_light_file_command(form, LightFileKind::kLight));
  ASSERT_EQ(dialogs.seen.size(), 1u);
  EXPECT_EQ(dialogs.seen[0].default_ext, ".ltg");
  EXPECT_EQ(dialogs.seen[0].filter, sj("ライトティング(ltg)|*.ltg;|All(*.*)|*.*||"));
  EXPECT_TRUE(dialogs.seen[0].proposed.ends_with("untitled.ltg"));
  EXPECT_EQ(view.root->modified, 0) << "a cancelled dialog marks nothing";

  // A file that cannot be read is named and marks nothing.
  prompts.expect(sj("ライト"), "missing.bkc", platform::kIdOk);
  dialogs.answer(stored("missing.bkc"));
  EXPECT_FALSE(read_light_file_command(form, LightFileKind::kBackColour));
  EXPECT_EQ(view.root->modified, 0);
  EXPECT_EQ(view.lights.last_light_path, "");

  view.background_colour = 0x0A0B0C;
  dialogs.answer(stored("x.bkc"));
  ASSERT_TRUE(write_light_file_command(form, LightFileKind::kBackColour));
  EXPECT_EQ(dialogs.seen.back().filter, sj("背景色(bkc)|*.bkc;|All(*.*)|*.*||"));
  EXPECT_EQ(view.root->modified, 0) << "a write marks nothing";
  const std::string folder = view.lights.last_light_path;
  // The remembered folder keeps its closing separator, so a file name can be appended directly.
  EXPECT_EQ(folder + "x.bkc", stored("x.bkc"));

  // The colour is cleared after the write, so the read has to bring it back from the file.
  view.background_colour = 0;
  dialogs.answer(stored("x.bkc"));
  ASSERT_TRUE(read_light_file_command(form, LightFileKind::kBackColour));
  EXPECT_EQ(dialogs.seen.back().proposed, folder + "untitled.bkc");
  EXPECT_EQ(view.background_colour, 0x0A0B0C);
  EXPECT_EQ(view.root->modified, 1);
}

TEST_F(LightFilesTest, UnwritablePathIsTold) {
  LightForm form(view);
  // The folder does not exist, so the file cannot be created. The command must return false and
  // must not remember that folder.
  const std::string path = stored("no-such-folder/a.ltg");
  prompts.expect(sj("ライト"), "a.ltg", platform::kIdOk);
  dialogs.answer(path);
  EXPECT_FALSE(write_light_file_command(form, LightFileKind::kLight));
  EXPECT_EQ(view.lights.last_light_path, "") << "the folder stays";
}

}  // namespace
