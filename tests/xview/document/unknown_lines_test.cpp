// Lines of unknown kind: kept where they stood through open and save, and
// never carried from one model, file or paste into another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/draw/desktop.h"
#include "platform/clipboard/clipboard.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Answers each message box with OK and keeps no record, so a save that asks something runs on
// without stopping.
struct SilentPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned) override { return platform::kIdOk; }
};

// The last line gets its "\r\n" too: {"a", "b"} gives "a\r\nb\r\n", and an empty list gives an
// empty text.
std::string Join(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The search resumes one character past the last hit, so overlapping hits count: "aa" is found
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class UnknownLines : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_prompter(&prompts);
    // Paths under K: lead into the test's own folder, so "K:\\main.fig" opens what
    // Write("main.fig", ...) put there.
    platform::path_map().map_drive('K', folder);
  }
  // Both settings outlive a single test, and the prompter is a member of this fixture, so its
  // pointer must be taken back before the fixture is destroyed.
  void TearDown() override {
    platform::set_prompter(nullptr);
    platform::path_map().clear();
  }
  // Binary mode keeps "\r\n" byte for byte. The stream is a temporary that closes at the end of
  // its statement, so the file is complete before anything opens it.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return "K:\\" + name;
  }
  // A file that cannot be opened reads as an empty string.
  std::string Read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Opened as the whole model and saved as a Save does.
  std::string OpenAndSave(const std::string& from, const std::string& to) {
    // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function returning
    // void; after a failed open the helper still goes on to save.
    EXPECT_EQ(view.OpenModelFile(("K:\\" + from).c_str(), 1), 1);
    EXPECT_TRUE(view.pending_lines.empty()) << from;
    view.SetRootModified();
    EXPECT_EQ(view.SaveModel(("K:\\" + to).c_str(), 1), 1);
    return Read(to);
  }
  // The first match in index order wins. A trunk without a name is passed over, because a
  // std::string must not be built from a null pointer.
  XTrunk* Named(const char* name) const {
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) return view.GetTrunk(i);
    }
    return nullptr;
  }
  // The order of these members matters: folder is taken from temp, and view is built on the handle
  // of owner. Destruction runs backwards, so the view goes before its owner window and the
  // directory goes last. All of them exist before SetUp runs.
  test_support::TempDir temp;
  const fs::path folder = temp.path();
  SilentPrompter prompts;
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

TEST_F(UnknownLines, OpenSaveOpenSaveKeepsEachLineOnceInItsPlace) {
  struct Case {
    const char* where;
    Lines model;
    std::string kept;  // the unknown line with what must follow it in the saved text
  };
  const std::string box = "box,0,0,0,,,,,,,,,,1,1,1";
  // Each kept text includes what must follow the line, which pins its place. For "ahead of a
  // trunk", a note moved behind the trunk row would no longer be followed by "trunk" and would
  // count 0.
  const Case cases[] = {
      {"after the file's last block", {"trunk,name=top", "{", box, "}", "my note at the end"}, "my note at the end\r\n"},
      {"as the file's last lines",
       {"trunk,name=top", "// first of two", "  ; second of two"},
       "// first of two\r\n  ; second of two\r\n"},
      {"last in a block of trunks",
       {"trunk,name=top", "{", "trunk,name=inner", "{", "trunk,name=deep", "// closes inner", "}", "}"},
       "// closes inner\r\n}\r\n}\r\n"},
      {"last in a block of items", {"trunk,name=top", "{", box, "// after the box", "}"}, "// after the box\r\n}\r\n"},
      {"ahead of a trunk", {"// before the trunk", "trunk,name=top", box}, "// before the trunk\r\ntrunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // A stored sun date keeps the setting lines from following the clock.
    Write("model.fig", "set\tshadow_month\t6\t1\t12\t0\r\n" + Join(c.model));
    const std::string first = OpenAndSave("model.fig", "first.fig");
    const std::string second = OpenAndSave("first.fig", "second.fig");
    // A line that moved or doubled on each round would make the second file differ from the first.
    EXPECT_EQ(second, first);
    EXPECT_EQ(Occurrences(first, c.kept), 1) << first;
  }
}

TEST_F(UnknownLines, NoLineOfOneModelPassesIntoTheNextOpened) {
  const std::string ending = "my note at the end";
  Write("first.fig", "trunk,name=top\r\n{\r\nbox,name=b\r\n}\r\n" + ending + "\r\n");
  Write("room.fig", "trunk,name=room\r\nbox,0,0,0,,,,,,,,,,5,5,5\r\n");
  ASSERT_EQ(view.OpenModelFile("K:\\first.fig", 1), 1);
  const std::string room = OpenAndSave("room.fig", "room.fig");
  EXPECT_EQ(room.find(ending), std::string::npos) << room;
  // Lines read ahead of a trunk end up in its leading_lines, so a line carried over from the first
  // model would show here.
  EXPECT_TRUE(Named("room")->leading_lines.empty());
}

TEST_F(UnknownLines, AReferencedFileNeitherTakesNorLeavesLines) {
  Write("part.fig", "// part head\r\ntrunk,name=p\r\n// part tail\r\n");
  // The 29 commas put "ref" in the thirtieth field, where the trunk's name is read; "part" in the
  // last field leads to part.fig.
  Write("main.fig", "// before the refer\r\nrefer" + std::string(29, ',') + "ref,,R;;part\r\ntrunk,name=after\r\n");
  ASSERT_EQ(view.OpenModelFile("K:\\main.fig", 1), 1);
  XTrunk* ref = Named("ref");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->leading_lines, Lines{"// before the refer"});
  EXPECT_EQ(Named("p")->leading_lines, Lines{"// part head"});
  // The part's tail has no trunk after it to lead, so it is held by the reference trunk and not by
  // p.
  EXPECT_EQ(ref->ending_lines, Lines{"// part tail"});
  EXPECT_TRUE(Named("after")->leading_lines.empty());

  // Reading the part again replaces its lines rather than adding to them.
  view.LoadRefers(ref, 1);
  EXPECT_EQ(ref->ending_lines, Lines{"// part tail"});

  // The mark makes the save write part.fig as well; otherwise the checks on it would only see the
  // text set up above.
  view.MarkModified(Named("p"));
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
  const std::string part = Read("part.fig");
  const std::string main = Read("main.fig");
  EXPECT_EQ(Occurrences(part, "// part tail\r\n"), 1) << part;
  EXPECT_TRUE(part.ends_with("// part tail\r\n")) << part;
  // The tail is held by a trunk of the main model, yet it must be written only to the part's file.
  EXPECT_EQ(main.find("part tail"), std::string::npos) << main;
  EXPECT_EQ(Occurrences(main, "// before the refer\r\nrefer"), 1) << main;
}

// A file whose first field is "passwd" is kept closed; one whose first
// line is blank is read, and a "passwd" line in it must not come first
// when the file is written.
TEST_F(UnknownLines, APasswdLineAfterABlankFirstLineKeepsThePartOpen) {
  Write("part.fig", "\r\npasswd\r\ntrunk,name=p\r\n");
  Write("main.fig", "refer" + std::string(29, ',') + "ref,,R;;part\r\n");
  // The second round opens what the first one saved. Had that save put "passwd" on the first line,
  // the part would stay closed and p would not be found.
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    ASSERT_EQ(view.OpenModelFile("K:\\main.fig", 1), 1);
    ASSERT_NE(Named("p"), nullptr) << Read("part.fig");
    view.MarkModified(Named("p"));
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
    EXPECT_EQ(Occurrences(Read("part.fig"), "passwd\r\ntrunk"), 1) << Read("part.fig");
  }
  // One more open, to check the file the second save left.
  ASSERT_EQ(view.OpenModelFile("K:\\main.fig", 1), 1);
  EXPECT_NE(Named("p"), nullptr) << Read("part.fig");
}

// A "{" block after a refer line is the reference trunk's, whose content its
// own file holds: a line that ends the block stays in the file that holds
// it, whether the part is saved too or not, and whatever follows the block.
TEST_F(UnknownLines, LinesEndingAReferencesBlockStayInTheirFile) {
  const std::string refer = "refer" + std::string(29, ',') + "ref,,R;;part\r\n";
  const struct {
    const char* where;
    std::string main;
  } cases[] = {
      {"ahead of a trunk", refer + "{\r\n// note of main\r\n}\r\ntrunk,name=after\r\n"},
      {"at the file's end", refer + "{\r\n// note of main\r\n}\r\n"},
      {"in a block left open", refer + "{\r\n// note of main\r\n"},
      {"in a trunk's block", "trunk,name=top\r\n{\r\n" + refer + "{\r\n// note of main\r\n}\r\n}\r\n"},
  };
  for (const auto& c : cases) {
    for (const bool part_modified : {false, true}) {
      SCOPED_TRACE(std::string(c.where) + (part_modified ? ", part modified" : ""));
      // Both files are set up afresh for each combination but not between the two saves, so the
      // second save works on the output of the first. A lost note would count 0 and a doubled one
      // 2.
      Write("part.fig", "trunk,name=p\r\n");
      Write("main.fig", c.main);
      for (int save = 0; save < 2; ++save) {
        ASSERT_EQ(view.OpenModelFile("K:\\main.fig", 1), 1);
        ASSERT_NE(Named("p"), nullptr);
        if (part_modified) view.MarkModified(Named("p"));
        view.SetRootModified();
        ASSERT_EQ(view.SaveModel("K:\\main.fig", 1), 1);
        const std::string main = Read("main.fig");
        EXPECT_EQ(Occurrences(main, "// note of main\r\n"), 1) << main;
        EXPECT_EQ(Read("part.fig").find("note of main"), std::string::npos) << Read("part.fig");
      }
    }
  }
}

TEST_F(UnknownLines, PastedTextKeepsItsClosingLinesWithThePastedTrunk) {
  // A store in memory takes the place of the current one, which is kept here and put back once the
  // paste is done.
  auto previous = platform::set_clipboard_store(platform::make_memory_clipboard_store());
  ASSERT_EQ(clipboard_put_text("trunk,name=pasted\r\n{\r\ntrunk,name=child\r\n}\r\n// pasted tail\r\n", 0), 1);
  view.current_trunk = 0;
  view.PasteModelText();
  platform::set_clipboard_store(std::move(previous));
  ASSERT_NE(Named("pasted"), nullptr);
  // The tail stood after the closing brace, at the outer level of the pasted text; it must go to
  // the pasted trunk, neither to its child nor to the root it was pasted under.
  EXPECT_EQ(Named("pasted")->ending_lines, Lines{"// pasted tail"});
  EXPECT_TRUE(view.root->ending_lines.empty());
  EXPECT_TRUE(view.pending_lines.empty());
  std::string copied;
  view.WriteTrunkTreeText(Named("pasted"), &copied, 1, 0);
  // When copied out again the tail stands inside the block, just ahead of "}", although it came in
  // after it. That way it stays with the trunk.
  EXPECT_NE(copied.find("// pasted tail\r\n}\r\n"), std::string::npos) << copied;
}

TEST_F(UnknownLines, AModelResetDropsLinesStillPending) {
  // A std::string gives the parser a writable buffer, which a literal would not.
  std::string line = "// waiting";
  view.ParseModelLine(line.data(), 1);
  // With no trunk read after it, the line waits in pending_lines. Without this check the test
  // could pass with nothing there to drop.
  ASSERT_EQ(view.pending_lines.size(), 1u);
  view.ResetModel();
  EXPECT_TRUE(view.pending_lines.empty());
}

}  // namespace
