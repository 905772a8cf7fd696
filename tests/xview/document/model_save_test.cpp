/*
 * Checks what a save writes, what it leaves alone and what it reports. Most tests build a model
 * with one referenced part, mark trunks as changed, call a save and then compare the files on
 * disk, the marks left in the tree and the message boxes shown. The main file and each part are
 * judged apart: a mark asks for a write, a lock holder or a read-only mode forbids it, and a
 * refused or failed write keeps its mark. The last tests open a text and save it again to compare
 * the bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
namespace fs = std::filesystem;

// Stands in for the message boxes: it answers OK at once, so no test waits for a user, and keeps
// each box as "caption|text". An empty list proves that no box was shown.
struct RecordingPrompter : platform::Prompter {
  int message_box(std::string_view text, std::string_view caption, unsigned) override {
    shown.emplace_back(std::string(caption) + "|" + std::string(text));
    return platform::kIdOk;
  }
  std::vector<std::string> shown;
};

// Written in the recorder's form, caption, bar and text. Tests append a line break and the file's
// path, and after that the system's reason where there is one.
const std::string kWriteFailed =
    "\x8f\x91\x82\xab\x8f\x6f\x82\xb5\x8e\xb8\x94\x73|"  // "書き出し失敗"
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x8d\xec\x82\xea\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd"
    "\x81\x42\r\n\x81\x40(1)\x96\xbc\x91\x4f\x82\xaa\x88\xab\x82\xa2\r\n\x81\x40(2)\x83\x8d\x83\x62\x83\x4e"
    "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\r\n\x81\x40(3)\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x8b\xd6\x8e\x7e"
    "\x94\x7d\x91\xcc";

// The system's reason when a folder stands where the file should go.
const std::string kFolderInTheWay = platform::write_failure_text(std::make_error_code(std::errc::is_a_directory));

// Twenty-nine commas put the name in column 29, counted from the keyword as column 0. Build writes
// its refer line the same way.
std::string TrunkLine(const std::string& name) { return "trunk" + std::string(29, ',') + name; }

class Saving : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_prompter(&prompts);
  }
  // The prompter is registered by its address and is a member of the fixture, so it has to be
  // taken out before the fixture is destroyed.
  void TearDown() override {
    platform::set_prompter(nullptr);
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  // A main model with a plain trunk and one referenced part holding a child.
  XTrunk* Build(XView& view, const char* mode) {
    // The pushed block makes the root the parent of the parsed lines; the matching PopBlock must
    // follow once the text is read.
    view.PushBlock(view.root, "");
    const std::string refer = "refer" + std::string(29, ',') + "part";
    view.ParseModelText(("{\r\n" + TrunkLine("plain") + "\r\n" + refer + "\r\n}\r\n").c_str());
    view.PopBlock("");
    XTrunk* part = Named(view, "part");
    COBJECTA& head = part->head_record();
    // str_set returns the text to keep, so its result is stored back into the field.
    head.frefer = str_set(head.frefer, Path("part.fig").c_str());
    head.frmode = str_set(head.frmode, mode);
    const int inside = view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "inside");
    view.GetTrunk(inside)->SetParent(part);
    // Has to come last: giving "inside" its parent marks the part as changed, and without this
    // step each test would start with a modified part.
    view.ClearModifiedFlags(view.root);
    return part;
  }
  // Returns the first match, or null. It takes the view as an argument because each test makes its
  // own.
  static XTrunk* Named(XView& view, const char* name) {
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) return view.GetTrunk(i);
    }
    return nullptr;
  }
  test_support::TempDir temp;
  const fs::path folder = temp.path();
  RecordingPrompter prompts;
  OwnerWindow owner;
};

TEST_F(Saving, OnlyAMarkedModelIsWritten) {
  XView view{owner.handle(), nullptr};
  Build(view, "");
  // Without a mark the call returns 0 and touches no file, yet it is no failure: no box appears.
  EXPECT_EQ(view.SaveModel(Path("main.fig").c_str(), 1), 0);
  EXPECT_FALSE(fs::exists(Path("main.fig")));
  EXPECT_FALSE(fs::exists(Path("part.fig")));
  view.SetRootModified();
  EXPECT_EQ(view.SaveModel(Path("main.fig").c_str(), 1), 1);
  const std::string main = platform::read_file(Path("main.fig")).value_or("");
  EXPECT_NE(main.find("plain"), std::string::npos);
  EXPECT_EQ(view.root->modified, 0);
  EXPECT_EQ(std::string(view.model_file_name), "main.fig");
  EXPECT_TRUE(prompts.shown.empty());
}

// The main file is saved in all three cases; only the part depends on its mode and on the lock. A
// part held back this way causes no box either.
TEST_F(Saving, ChangedPartsAreWrittenOnlyWhereAllowed) {
  struct Case {
    const char* mode;
    const char* holder;
    bool written;
  };
  for (const Case c : {Case{"", "", true}, Case{"r", "", false}, Case{"", "suzuki", false}}) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.holder);
    XView view{owner.handle(), nullptr};
    view.user_name = "sato";
    XTrunk* part = Build(view, c.mode);
    // The holder is set on the child, not on the part: one locked trunk inside is enough to keep
    // the whole part file from being written.
    Named(view, "inside")->lock_holder = c.holder;  // read from the part's file under that lock
    view.MarkModified(Named(view, "inside"));
    view.SetRootModified();
    EXPECT_EQ(view.SaveModel(Path("main.fig").c_str(), 1), 1);
    EXPECT_TRUE(fs::exists(Path("main.fig")));
    EXPECT_EQ(fs::exists(Path("part.fig")), c.written);
    if (*c.holder != '\0') {
      EXPECT_EQ(part->modified, 1);  // the unwritten change stays marked
    }
    EXPECT_TRUE(prompts.shown.empty());
    // Both files go before the next round, or a part.fig from the first case would look like a
    // write in the second. Removing a file that is not there is no error.
    fs::remove(Path("main.fig"));
    fs::remove(Path("part.fig"));
  }
}

TEST_F(Saving, ModelReadUnderAnothersLockIsNeverWrittenOver) {
  XView view{owner.handle(), nullptr};
  view.user_name = "sato";
  XTrunk* part = Build(view, "");
  // Gives the model a former path, so that the checks at the end can see it come back after the
  // refusal.
  view.SetModelFilePath(Path("before.fig").c_str(), 1);
  // This trunk belongs to the main file itself, so its holder bars main.fig but not part.fig.
  Named(view, "plain")->lock_holder = "#Read_Only";
  view.MarkModified(Named(view, "inside"));
  view.SetRootModified();
  EXPECT_EQ(view.SaveModel(Path("main.fig").c_str(), 1), 0);
  EXPECT_FALSE(fs::exists(Path("main.fig")));
  EXPECT_TRUE(fs::exists(Path("part.fig")));  // a part that may be written still is
  EXPECT_EQ(part->modified, 0);
  EXPECT_EQ(view.root->modified, 1);
  // The box ends with the path. No system reason follows, because the lock refused the write
  // before the file system was asked.
  EXPECT_EQ(prompts.shown, std::vector<std::string>{kWriteFailed + "\r\n" + Path("main.fig")});
  EXPECT_EQ(std::string(view.model_file_name), "before.fig");
  EXPECT_EQ(std::string(view.root->head_record().frefer), Path("before.fig"));
}

TEST_F(Saving, FailedSaveRestoresTheFormerPath) {
  XView view{owner.handle(), nullptr};
  Build(view, "");
  view.SetModelFilePath(Path("before.fig").c_str(), 1);
  // A folder that is not empty takes the target's name, which makes the write itself fail although
  // the model may be saved.
  fs::create_directories(folder / "taken.fig" / "inside");
  view.SetRootModified();
  EXPECT_EQ(view.SaveModel(Path("taken.fig").c_str(), 1), 0);
  EXPECT_EQ(prompts.shown,
            std::vector<std::string>{kWriteFailed + "\r\n" + Path("taken.fig") + "\r\n" + kFolderInTheWay});
  EXPECT_EQ(std::string(view.model_file_name), "before.fig");
  EXPECT_EQ(view.root->modified, 1);
}

// A model opened through a link (a shared folder's file linked into one's
// own) is saved into the file the link names; the link stays.
TEST_F(Saving, ASaveThroughALinkUpdatesTheLinkedModel) {
  // Replacing the file under the link's name would turn the link into a plain file and leave
  // real.fig with its old text; the checks below cover both.
  fs::create_directories(folder / "shared");
  std::ofstream(folder / "shared" / "real.fig", std::ios::binary) << TrunkLine("before") << "\r\n";
  fs::create_symlink(folder / "shared" / "real.fig", folder / "l.fig");
  XView view{owner.handle(), nullptr};
  ASSERT_EQ(view.OpenModelAndShow(Path("l.fig").c_str()), 1);
  XTrunk* trunk = Named(view, "before");
  ASSERT_NE(trunk, nullptr);
  trunk->head_record().name.Set("after");
  // The trunk belongs to the main file, so this marks the root, and no SetRootModified is needed
  // before the save.
  view.MarkModified(trunk);
  ASSERT_EQ(view.SaveModel(Path("l.fig").c_str(), 0), 1);
  EXPECT_TRUE(fs::is_symlink(folder / "l.fig"));
  const std::string saved = platform::read_file(folder / "shared" / "real.fig").value_or("");
  EXPECT_NE(saved.find("after"), std::string::npos) << saved;
  EXPECT_TRUE(prompts.shown.empty());
}

// The box of a part that could not be written names that part's file; the
// main file is saved all the same.
TEST_F(Saving, APartNotWrittenIsNamedInTheBox) {
  XView view{owner.handle(), nullptr};
  Build(view, "");
  // The folder blocks only the part. The save still returns 1, as that result speaks for the main
  // file.
  fs::create_directories(folder / "part.fig" / "inside");
  view.MarkModified(Named(view, "inside"));
  view.SetRootModified();
  EXPECT_EQ(view.SaveModel(Path("main.fig").c_str(), 1), 1);
  EXPECT_TRUE(fs::exists(Path("main.fig")));
  EXPECT_EQ(prompts.shown,
            std::vector<std::string>{kWriteFailed + "\r\n" + Path("part.fig") + "\r\n" + kFolderInTheWay});
  // The part keeps its mark, so the next save writes it once it can be.
  XTrunk* part = Named(view, "part");
  EXPECT_EQ(part->modified, 1);
  EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
  // The folder has contents, so it takes remove_all to clear the way. The root is marked again
  // below because the first save succeeded for it and cleared its mark.
  fs::remove_all(folder / "part.fig");
  prompts.shown.clear();
  view.SetRootModified();
  EXPECT_EQ(view.SaveModel(Path("main.fig").c_str(), 1), 1);
  EXPECT_TRUE(fs::is_regular_file(Path("part.fig")));
  EXPECT_EQ(part->modified, 0);
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Saving, ModifiedRefersWithoutTheMainFile) {
  XView view{owner.handle(), nullptr};
  XTrunk* part = Build(view, "");
  view.MarkModified(Named(view, "inside"));
  // The result speaks for the trunk passed in, not for the parts below it: part.fig is written
  // here although the call returns 0. Passing the part itself gives 1.
  EXPECT_EQ(view.SaveModifiedRefers(view.root), 0);  // the root itself is no part
  EXPECT_TRUE(fs::exists(Path("part.fig")));
  EXPECT_EQ(part->modified, 0);
  // Removed so that finding the file after the next call proves a new write.
  fs::remove(Path("part.fig"));

  view.MarkModified(Named(view, "inside"));
  EXPECT_EQ(view.SaveModifiedRefers(part), 1);
  EXPECT_TRUE(fs::exists(Path("part.fig")));
  fs::remove(Path("part.fig"));

  Named(view, "inside")->lock_holder = "suzuki";
  view.MarkModified(Named(view, "inside"));
  EXPECT_EQ(view.SaveModifiedRefers(view.root), 0);
  EXPECT_FALSE(fs::exists(Path("part.fig")));
  EXPECT_EQ(part->modified, 1);
  EXPECT_FALSE(fs::exists(Path("main.fig")));
}

// A lock holder bars saving and editing even when the user has the same name, so the rights do not
// depend on the login.
TEST_F(Saving, RightsFollowTheHolderWhoeverIsLoggedIn) {
  XView view{owner.handle(), nullptr};
  XTrunk* part = Build(view, "");
  EXPECT_TRUE(view.CanSaveTrunk(part));
  EXPECT_TRUE(view.CanEditTrunkAt(part->number));
  // The first index past the end and -1 both answer false, so callers may pass an index that
  // matches no trunk.
  EXPECT_FALSE(view.CanEditTrunkAt(view.trunk_count));
  EXPECT_FALSE(view.CanEditTrunkAt(-1));
  for (const char* user : {"", "sato", "SATO"}) {
    view.user_name = user;
    part->lock_holder = "sato";
    EXPECT_FALSE(view.CanSaveTrunk(part)) << user;
    EXPECT_EQ(view.MayWriteRefer(part), 0) << user;
    EXPECT_FALSE(view.CanEditTrunkAt(part->number)) << user;
  }
  part->lock_holder.clear();
  // This mode stops the save but leaves editing allowed, whereas a lock holder stops both.
  part->head_record().frmode = str_set(part->head_record().frmode, "ER");
  EXPECT_FALSE(view.CanSaveTrunk(part));
  EXPECT_TRUE(view.CanEditTrunkAt(part->number));
}

// Bytes that are no Shift-JIS character (a lead byte before a byte that
// cannot follow it, 0x80, 0xFD-0xFF) and characters whose second byte is
// a separator of the line ("\", "]", "|", "[") go through an open and a
// save unchanged wherever the program keeps a text as it stands.
TEST_F(Saving, TextBytesAreKeptThroughOpenAndSave) {
  const std::string zeros = "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";
  // The lines already have all the columns a save writes, so the output must equal the input byte
  // for byte. In the paste list one file name holds a character whose second byte is the bar; a
  // search byte by byte would split the entry there.
  const std::string model =
      "// note \x81\xfd\r\n"
      "trunk" + zeros + "\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\tt\x81\t\t#layer;\"L\x84\"|#type;\"\x95\\\x81]\"|"
      "\t\t\t\t\t0\t\t\t0;0\r\n"
      "box" + zeros + "\t100\t100\t100\t0\t0\t0\t0\t0\t1\t64\t64\t64\t0\t0\t0\t0.7\tb\x81\t\t"
      "A;2000;a\x84.png;0;0;;;;0;0;0;0;0;0;|A;2000;\x83\\\x81|.png;0;0;;;;0;0;0;0;0;0;|"
      "\t\t\tl\x80\t\t0\tc\xff\t\t0;0\r\n"
      "atr\tk\x81\tv\x80\tf\xfd\t[a]\tk2\t\x81[\x81]\t\x84\t[a]\tk3\t\x95\\\t\x81|\t[a]\r\n";
  const auto in = temp.write("in.fig", model);
  XView view{owner.handle(), nullptr};
  ASSERT_EQ(view.OpenModelAndShow(in.string().c_str()), 1);
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel(Path("out.fig").c_str(), 0), 1);
  EXPECT_EQ(platform::read_file(Path("out.fig")).value_or(""), model);
}

// Column 31 of the item line that follows the trunk line.
std::string PasteColumn(const std::string& text) {
  // Matching the line break too means that the box cannot be the first line of the text.
  // Thirty-one steps from tab to tab reach the start of the column; a line with fewer tabs gives
  // empty text.
  std::size_t start = text.find("\r\nbox");
  for (int column = 0; column < 31 && start != std::string::npos; ++column) start = text.find('\t', start + 1);
  if (start == std::string::npos) return {};
  return text.substr(start + 1, text.find('\t', start + 1) - start - 1);
}

// What the reader takes no meaning from goes through an open and a save
// all the same: fields of an "atr" piece past the formula, and paste
// entries it cannot read. A second save writes the first one's bytes.
TEST_F(Saving, UnreadPiecesAreKeptThroughOpenAndSave) {
  const std::string zeros = "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0";
  const std::string trunk = "trunk" + zeros + "\t0\t0\t0\t\t\t0\t0\t0\t\t\t\t\t\t\t\t\tt\t\t\t\t\t\t\t0\t0\t\t0;0\r\n";
  // Ends right where column 31 begins, so a case appends its paste list here and closes the line
  // with after_paste.
  const std::string box = "box" + zeros + "\t100\t100\t100\t0\t0\t0\t0\t0\t1\t255\t255\t255\t0\t0\t0\t0.7\t\t\t";
  const std::string after_paste = "\t\t\t\t\t0\t\t\t0;0\r\n";
  const std::string image = "A;2000;a.png;0;0;;;;0;0;0;0;0;0;|";
  // Most pieces come back as they were, and some settle into a fixed form: an "atr" piece without
  // a proper end gets "[a]", an unread entry before the first image moves behind it, and a single
  // entry gains its closing bar.
  const struct {
    std::string model;
    std::string saved = {};  // empty: the model as it came
    std::string paste = {};  // when given: only the saved paste list is known
  } cases[] = {
      {trunk + "atr\tk\tv\tf\t[a\x81]\r\n", trunk + "atr\tk\tv\tf\t[a\x81]\t[a]\r\n"},
      {trunk + "atr\tk\tv\tf\t[ax]\r\n", trunk + "atr\tk\tv\tf\t[ax]\t[a]\r\n"},
      {trunk + "atr\tk\tv\tf\tx\t\ty\t[a]\tk2\tv2\t\t[a]\r\n", ""},
      {trunk + "atr\tk\tv\t\t,x,\t[a]\r\n", trunk + "atr\tk\tv\t\t,x\t[a]\r\n"},
      {trunk + box + "\x84|" + after_paste, ""},
      {trunk + box + image + "x|A|R;2000;b.txt;0;0;;;;0;0;0;0;0;0;|Q;1;c.png|" + after_paste, ""},
      {trunk + box + "x|" + image + "\x84 |y\x84|" + after_paste, trunk + box + image + "x|\x84 |y\x84|" + after_paste},
      {trunk + box + "\"x,y|" + image + "\"" + after_paste, trunk + box + image + after_paste},
      {trunk + "box\tpaste=\x84\r\n", "", "\x84|"},
      {trunk + "box\tpaste=x\r\n", "", "x|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const auto in = temp.write("in.fig", c.model);
    XView view{owner.handle(), nullptr};
    ASSERT_EQ(view.OpenModelAndShow(in.string().c_str()), 1);
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel(Path("out.fig").c_str(), 0), 1);
    const std::string saved = platform::read_file(Path("out.fig")).value_or("");
    // A short box line is saved with all its columns filled in, so for those cases only the paste
    // column is compared.
    if (!c.paste.empty()) EXPECT_EQ(PasteColumn(saved), c.paste) << saved;
    else EXPECT_EQ(saved, c.saved.empty() ? c.model : c.saved);

    // A fresh view reads the first output, so nothing carries over in memory. Equal bytes show
    // that such changes happen once and do not pile up with each save.
    XView again{owner.handle(), nullptr};
    ASSERT_EQ(again.OpenModelAndShow(Path("out.fig").c_str()), 1);
    again.SetRootModified();
    ASSERT_EQ(again.SaveModel(Path("again.fig").c_str(), 0), 1);
    EXPECT_EQ(platform::read_file(Path("again.fig")).value_or(""), saved);
  }
}

}  // namespace
