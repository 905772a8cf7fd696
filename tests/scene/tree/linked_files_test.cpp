/*
 * Checks that CopyLinkedFiles copies the files named by an item's pastes into a folder and points
 * the pastes to the copies. The paths use drive Q, which the fixture maps to a temporary
 * directory, so real files are read and written there.
 */
#include <gtest/gtest.h>

#include "common/rules/paste_item.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "tests/scene/tree/scene_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using scene_test::SceneFixture;
using test_support::TempDir;

class LinkedFiles : public ::testing::Test {
 protected:
  LinkedFiles() { platform::path_map().map_drive('Q', dir.path()); }
  // The drive map is shared by the whole program, so the mapping must not outlast the test.
  ~LinkedFiles() override { platform::path_map().clear(); }

  // Replaces the item's paste list by entries of these kinds and texts.
  PasteItem* SetPastes(std::initializer_list<std::pair<int, const char*>> entries) {
    COBJECTA& r = item->record();
    r.ClearPasteList();
    r.paste_items = new PasteItem[entries.size()];
    for (const auto& [kind, text] : entries) {
      PasteItem& p = r.paste_items[r.paste_count++];
      p.kind = kind;
      p.text = str_set(nullptr, text);
    }
    return r.paste_items;
  }

  TempDir dir;
  SceneFixture s;
  XLeaves* item = SceneFixture::AddItem(s.NewTrunk("t"), "i");
};

TEST_F(LinkedFiles, CopiesIntoTheFolderWithoutOverwriting) {
  dir.write("src/a.png", "new a");
  dir.write("src/b.fig", "new b");
  dir.write("out/b.fig", "kept b");
  // A folder with an image's name exists but is no file, so its paste has to stay as it is.
  std::filesystem::create_directory(dir.path() / "src" / "d.png");
  PasteItem* list = SetPastes({{2, "Q:\\src\\a.png"},
                               {1, "Q:\\src\\b.fig"},
                               {3, "[text=hello]"},
                               {2, "Q:\\src\\c.png"},
                               {2, "Q:\\src\\d.png"}});
  PasteItem& a = list[0];
  PasteItem& b = list[1];
  PasteItem& text = list[2];
  PasteItem& missing = list[3];
  PasteItem& folder = list[4];

  // An empty target copies nothing and changes no text.
  EXPECT_EQ(item->CopyLinkedFiles(""), 0);
  EXPECT_STREQ(a.text, "Q:\\src\\a.png");

  // The count is of pastes that now point into the folder, not of files written: b.fig was already
  // there and keeps its content, yet its paste is redirected and counted.
  EXPECT_EQ(item->CopyLinkedFiles("Q:\\out\\"), 2);
  EXPECT_STREQ(a.text, "Q:\\out\\a.png");
  EXPECT_EQ(platform::read_file(dir.path() / "out" / "a.png"), "new a");
  EXPECT_STREQ(b.text, "Q:\\out\\b.fig");
  EXPECT_EQ(platform::read_file(dir.path() / "out" / "b.fig"), "kept b");
  EXPECT_STREQ(text.text, "[text=hello]");
  EXPECT_STREQ(missing.text, "Q:\\src\\c.png");
  EXPECT_STREQ(folder.text, "Q:\\src\\d.png");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "d.png"));

  // Already in place: nothing to do.
  EXPECT_EQ(item->CopyLinkedFiles("q:\\OUT\\"), 2);
  EXPECT_STREQ(a.text, "Q:\\out\\a.png");
}

}  // namespace
