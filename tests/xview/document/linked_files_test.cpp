// One file named by several paths: through a link to its folder, a link
// to a folder above, a hard link, or a path spelled otherwise. A save
// writes it once and tells of a reading it did not write; a part that
// reads itself through links is a loop, left folded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/saving_view_fixture.h"
#include "xview/core/xview.h"

namespace {

namespace fs = std::filesystem;

const std::string kPart = "trunk,name=Qpart3Z\r\nbox,name=b\r\n";

class LinkedFiles : public xview_test::SavingViewFixture {
 protected:
  void Link(const std::string& name, const std::string& to) { fs::create_directory_symlink(to, dir.path() / name); }
  enum class Made { kNothing, kFolderLink, kParentLink, kHardLink };
  void Make(Made made) {
    if (made == Made::kFolderLink) Link("m/lnk", "sub");
    if (made == Made::kParentLink) Link("m/up", "..");
    if (made == Made::kHardLink) fs::create_hard_link(dir.path() / "m/sub/p3.fig", dir.path() / "m/hard.fig");
  }
  // Every regular file below the folder with its bytes and time.
  struct Kept {
    std::string name;
    std::string bytes;
    fs::file_time_type time;
  };
  std::vector<Kept> Files() const {
    std::vector<Kept> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      if (entry.is_regular_file() && !entry.is_symlink()) {
        const std::string name = fs::relative(entry.path(), dir.path()).string();
        files.push_back({name, Read(name), fs::last_write_time(entry.path())});
      }
    return files;
  }
  // Opens m/main.fig, saves it once as the program writes it and dates
  // every file an hour back.
  void OpenAndSettle() {
    ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    for (const Kept& file : Files()) fs::last_write_time(dir.path() / file.name, kOld);
  }
  // Saves, and expects the box naming the file and telling that `written`
  // was written and `left` was not; the file holds written's edit only,
  // under its other name too when it has one, and every other file keeps
  // its bytes and time.
  void ExpectOneWrittenAndTold(const std::string& file, const char* written, const char* left,
                               const std::string& written_edit, const std::string& left_edit,
                               const std::string& other_name = {}) {
    std::vector<Kept> before = Files();
    prompts.shown.clear();
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
    const std::string part = Read(file);
    EXPECT_NE(part.find("qedit\t" + written_edit + "\t"), std::string::npos) << part;
    EXPECT_EQ(part.find(left_edit), std::string::npos) << part;
    if (!other_name.empty()) {
      EXPECT_EQ(Read(other_name), part);
    }
    for (const Kept& kept : before) {
      if (kept.name == file || kept.name == other_name) continue;
      SCOPED_TRACE(kept.name);
      EXPECT_EQ(Read(kept.name), kept.bytes);
      if (kept.name != "m/main.fig") {
        EXPECT_EQ(fs::last_write_time(dir.path() / kept.name), kept.time);
      }
    }
    ASSERT_EQ(prompts.shown.size(), 1u);
    const std::string& box = prompts.shown.front();
    EXPECT_NE(box.find(fs::path(file).filename().string()), std::string::npos) << box;
    const std::size_t saved = box.find(platform::utf8_to_cp932("保存しました"));
    EXPECT_LT(box.find(platform::utf8_to_cp932("「") + written + platform::utf8_to_cp932("」")), saved) << box;
    const std::size_t not_saved = box.find(platform::utf8_to_cp932("「") + left + platform::utf8_to_cp932("」"));
    EXPECT_TRUE(not_saved != std::string::npos && not_saved > saved) << box;
    EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
  }
  std::vector<XTrunk*> Named(const std::string& name) const {
    std::vector<XTrunk*> found;
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && own == name) found.push_back(view.GetTrunk(i));
    }
    return found;
  }
  const fs::file_time_type kOld = fs::file_time_type::clock::now() - std::chrono::hours(1);
};

// m/lnk -> sub and m/lnk2 -> ../m: three paths of m/sub/p3.fig.
TEST_F(LinkedFiles, ThreeReadingsThroughFolderLinksAreOneFile) {
  dir.write("m/sub/p3.fig", kPart);
  Link("m/lnk", "sub");
  Link("m/lnk2", "../m");
  dir.write("m/main.fig", "trunk,name=floor\r\n" + xview_test::Refer("First", "lnk/p3.fig") +
                              xview_test::Refer("Second", "lnk2/lnk/p3.fig") + xview_test::Refer("Third", "sub/p3.fig"));
  OpenAndSettle();
  ASSERT_NE(InReading("First"), nullptr);
  ASSERT_NE(InReading("Third"), nullptr);
  EditRow(InReading("First"), "FIRSTREAD");
  EditRow(InReading("Third"), "THIRDREAD");
  ExpectOneWrittenAndTold("m/sub/p3.fig", "First", "Third", "FIRSTREAD", "THIRDREAD");
}

// Two readings of one file, each edited; the paths by text are the
// control: they were one file before links were.
TEST_F(LinkedFiles, BothReadingsEditedTheFirstIsWrittenAndTheOtherTold) {
  const struct {
    const char* shape;
    const char* first;  // the first reading's path; the second's is sub/p3.fig
    Made made;
  } cases[] = {
      {"a link to the file's folder", "lnk/p3.fig", Made::kFolderLink},
      {"a link to a folder above", "up/m/sub/p3.fig", Made::kParentLink},
      {"a hard link", "hard.fig", Made::kHardLink},
      {"the path in capitals", "SUB/P3.FIG", Made::kNothing},
      {"another spelling", "Sub\\..\\sub\\p3.Fig", Made::kNothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    fs::remove_all(dir.path() / "m");
    dir.write("m/sub/p3.fig", kPart);
    Make(c.made);
    dir.write("m/main.fig", "trunk,name=floor\r\n" + xview_test::Refer("ReadA", c.first) +
                                xview_test::Refer("ReadB", "sub/p3.fig") + xview_test::Refer("Other", "o.fig"));
    dir.write("m/o.fig", "trunk,name=o\r\n");
    OpenAndSettle();
    ASSERT_NE(InReading("ReadA"), nullptr);
    ASSERT_NE(InReading("ReadB"), nullptr);
    EditRow(InReading("ReadA"), "edit_a");
    EditRow(InReading("ReadB"), "edit_b");
    // The first reading is written by its own path; every name of a hard
    // link reads it.
    if (c.made == Made::kHardLink) {
      ExpectOneWrittenAndTold("m/hard.fig", "ReadA", "ReadB", "edit_a", "edit_b", "m/sub/p3.fig");
    } else {
      ExpectOneWrittenAndTold("m/sub/p3.fig", "ReadA", "ReadB", "edit_a", "edit_b");
    }
  }
}

// A part with a second name (a hard link outside the model) stays one file
// at a save through either name, and its readings stay true to it: the
// next saves ask nothing.
TEST_F(LinkedFiles, AHardLinkedPartSavedThroughOneNameIsOneFile) {
  for (const char* by : {"sub/p3.fig", "hard.fig"}) {
    SCOPED_TRACE(by);
    fs::remove_all(dir.path() / "m");
    dir.write("m/sub/p3.fig", kPart);
    Make(Made::kHardLink);
    dir.write("m/main.fig", "trunk,name=floor\r\n" + xview_test::Refer("Part", by));
    ASSERT_EQ(view.OpenModelAndShow("K:\\m\\main.fig"), 1);
    for (const char* edit : {"first_edit", "second_edit"}) {
      prompts.shown.clear();
      EditRow(InReading("Part"), edit);
      view.SetRootModified();
      ASSERT_EQ(view.SaveModel("K:\\m\\main.fig", 0), 1);
      EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
      const std::string saved = Read("m/sub/p3.fig");
      EXPECT_NE(saved.find(std::string("qedit\t") + edit + "\t"), std::string::npos) << saved;
      EXPECT_EQ(Read("m/hard.fig"), saved);
      EXPECT_TRUE(fs::equivalent(dir.path() / "m/sub/p3.fig", dir.path() / "m/hard.fig"));
      EXPECT_EQ(fs::hard_link_count(dir.path() / "m/hard.fig"), 2u);
    }
  }
}

// f/f -> . (one link) or f/a -> . and f/b -> . (two): p.fig refers to
// itself through them. Each file is read once and the self reference is
// left folded, as one by its own name is, without touching the read's
// bounds.
TEST_F(LinkedFiles, APartReadingItselfThroughLinksIsReadOnce) {
  const struct {
    const char* shape;
    std::vector<const char*> links;
  } cases[] = {
      {"one link", {"f"}},
      {"two links", {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    fs::remove_all(dir.path() / "f");
    std::string part = "trunk,name=Qself\r\nbox,name=b\r\n";
    for (const char* link : c.links) part += xview_test::Refer(std::string("Self_") + link, std::string(link) + "/p.fig");
    dir.write("f/p.fig", part);
    for (const char* link : c.links) Link(std::string("f/") + link, ".");
    dir.write("main.fig", "trunk,name=floor\r\n" + xview_test::Refer("Part", "f/p.fig"));
    view.read_session.budget = 10'000;
    prompts.shown.clear();
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
    EXPECT_EQ(Named("Qself").size(), 1u);
    for (const char* link : c.links) {
      const std::vector<XTrunk*> self = Named(std::string("Self_") + link);
      EXPECT_EQ(self.size(), 1u);
      if (self.empty()) continue;
      EXPECT_EQ(self[0]->expanded, 0);
      EXPECT_EQ(self[0]->child_count(), 0);
    }
  }
}

}  // namespace
