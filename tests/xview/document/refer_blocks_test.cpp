// A model and the files it refers to: every record is written back into the
// file it was read from, whatever block of which file held it, so that open,
// save, open, save keeps every file byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/document/drive_k_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
using Files = std::map<std::string, std::string>;

// Answers each message box with Ok and keeps no record, so a message raised during an open or a
// save fails no test here; the trees and file bytes have to show the trouble.
struct SilentPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned) override { return platform::kIdOk; }
};

// The 29 commas put the name in the 30th field after the keyword, and the mode two fields further
// on. The path follows the double semicolon and may lack its extension: the cases below refer to
// r1.fig as "r1".
std::string ReferLine(const std::string& name, const std::string& mode, const std::string& path) {
  return "refer" + std::string(29, ',') + name + ",," + mode + ";;" + path + "\r\n";
}

// Ends each line with CR LF, the last one too, because the results are later compared byte for
// byte.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// Counts plain substrings, not whole words: "in_block" is found twice in a text holding the names
// in_block and in_block_box.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Trunks and items with their names, in tree order.
std::string TreeOf(XView& view) {
  std::string tree;
  int depth = 0;
  const auto name_of = [](const COBJECTA& record) { return std::string(record.name != nullptr ? record.name : ""); };
  // The first callback indents by the current depth and then raises it, the second lowers it
  // again, so a trunk two levels down gets two more spaces. A record that changes its parent or
  // its order therefore changes the text.
  walk_trunks(
      view.root,
      [&](XTrunk* t) {
        tree += std::string(static_cast<std::size_t>(depth++), ' ') + name_of(t->head_record()) + ":";
        // The trunk's own name is already printed from its head record, so the items are listed
        // from 1.
        for (int i = 1; i < t->item_count(); ++i) tree += " " + name_of(t->item(i)->record());
        tree += "\n";
        return true;
      },
      [&](XTrunk*) { --depth; });
  return tree;
}

struct Case {
  const char* shape;
  Files files;  // "main.fig" is opened
  // Text that must stand this many times in this file after every save.
  std::vector<std::tuple<std::string, std::string, int>> kept;
};

class ReferBlocks : public xview_test::DriveKFixture {
 protected:
  void SetUp() override {
    DriveKFixture::SetUp();
    // The prompter is held by pointer to a member, so TearDown has to clear it before the fixture
    // and its prompts are destroyed.
    platform::set_prompter(&prompts);
  }
  void TearDown() override {
    platform::set_prompter(nullptr);
    DriveKFixture::TearDown();
  }
  // A missing file reads as empty. An expected count of 0 would pass on it, while a comparison
  // with the original bytes would not.
  std::string Read(const std::string& name) const { return platform::read_file(dir.path() / name).value_or(""); }
  // Returns the first trunk of that name in index order, or null. Nameless trunks are skipped,
  // since a std::string cannot be built from a null pointer. Callers look the trunk up again after
  // an open.
  XTrunk* Named(const char* name) const {
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) return view.GetTrunk(i);
    }
    return nullptr;
  }
  // Opens main.fig; with edit, moves the trunk; saves as a Save does.
  std::string OpenAndSave(const char* edited) {
    EXPECT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    if (edited != nullptr) {
      // Only the placement changes, not a name or the nesting, so the tree text must be the same
      // after the edit.
      const ScenePoint moved{100, 0, 0};
      EXPECT_NE(Named(edited), nullptr);
      if (Named(edited) != nullptr) Named(edited)->SetPlacement(&moved, nullptr);
    }
    // Marked with or without an edit, so that the unedited run asks for main.fig to be written as
    // well.
    view.SetRootModified();
    EXPECT_EQ(view.SaveModel("K:\\main.fig", 0), 1);
    return Read("main.fig");
  }
  // Opens, saves, opens, saves: the same tree after each open, the second
  // save the same bytes, the referenced files as they were, and each kept
  // text in its file.
  void CheckRoundTrip(const Case& c, const char* edited) {
    // Written afresh for each run, as the run before left its own saved main.fig in the same
    // folder.
    for (const auto& [name, bytes] : c.files) Write(name, bytes);
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    const std::string tree = TreeOf(view);
    const std::string first = OpenAndSave(edited);
    // This looks at the tree still in memory after the save; the next open checks the one read
    // back from the written file.
    EXPECT_EQ(TreeOf(view), tree);
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(TreeOf(view), tree) << first;
    const std::string second = OpenAndSave(nullptr);
    // The first save is the yardstick, not the source text, because a save may spell a line
    // differently: the cases look for "box" followed by a tab where the source has a bare "box".
    EXPECT_EQ(second, first);
    for (const auto& [name, bytes] : c.files) {
      if (name != "main.fig") {
        EXPECT_EQ(Read(name), bytes) << name;
      }
    }
    // Counted after the second save only. For main.fig this covers the first save too, as both
    // were just compared.
    for (const auto& [file, text, count] : c.kept)
      EXPECT_EQ(Occurrences(Read(file), text), count) << file << ": " << text << "\n" << Read(file);
  }
  SilentPrompter prompts;
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

// Both names begin with "sub_", so a count of 0 for that prefix in main.fig shows that neither
// record leaked into it. The path "sub.fig" on the refer line does not match.
const std::string kSub = Lines({"trunk,name=sub_trunk", "box,name=sub_box"});

TEST_F(ReferBlocks, EveryRecordStaysInItsFileThroughTwoSaves) {
  const std::string sub_refer = ReferLine("ref", "R", "sub.fig");
  const std::string r1_refer = ReferLine("ref", "R", "r1");
  // The box after the refer line belongs to main.fig, while r1.fig has a nameless box of its own.
  // Exactly one box line in the saved main.fig means that its own was kept and the other stayed
  // out.
  const std::string model_two = Lines({"trunk,name=a"}) + r1_refer + Lines({"box"});
  const Case cases[] = {
      {"a trunk in the block after a refer line",
       {{"main.fig", Lines({"trunk,name=top", "{"}) + sub_refer +
                         Lines({"{", "trunk,name=in_block", "{", "box,name=in_block_box", "}", "}", "box,name=after", "}"})},
        {"sub.fig", kSub}},
       {{"main.fig", "in_block", 2}, {"main.fig", "after", 1}, {"main.fig", "sub_", 0}}},
      {"the same one level down, with notes",
       {{"main.fig", Lines({"trunk,name=L1", "{", "trunk,name=L2", "{", "// NOTE1"}) + sub_refer +
                         Lines({"{", "// NOTE2", "trunk,name=under_refer", "{", "// NOTE3", "box,name=under_box", "}",
                                "// NOTE4", "}", "// NOTE5", "box,name=l2box", "// NOTE6", "}", "// NOTE7", "}",
                                "// NOTE8"})},
        {"sub.fig", kSub}},
       {{"main.fig", "under_refer", 1},
        {"main.fig", "under_box", 1},
        {"main.fig", "l2box", 1},
        {"main.fig", "NOTE", 8},
        {"main.fig", "sub_", 0}}},
      {"a referenced file's top-level box",
       {{"main.fig", model_two}, {"r1.fig", Lines({"box"})}},
       {{"main.fig", "\nbox\t", 1}, {"r1.fig", "box", 1}}},
      {"a referenced file's box and a block end naming no block",
       {{"main.fig", model_two}, {"r1.fig", Lines({"box", "},x"})}},
       {{"main.fig", "\nbox\t", 1}, {"main.fig", "},x", 0}}},
      {"a referenced file referring back to the model",
       {{"main.fig", model_two}, {"r1.fig", Lines({"box"}) + ReferLine("back", "R", "main")}},
       {{"main.fig", "\nbox\t", 1}, {"main.fig", "back", 0}}},
  };
  for (const Case& c : cases) {
    // The cast gives the list one element type; a bare nullptr among string literals would not
    // compile.
    for (const char* edited : {static_cast<const char*>(nullptr), "a", "top", "L1"}) {
      // Skips names the model lacks. The closing "\r" makes the whole name match: "a" must not be
      // found in "name=after" of the first case. Each case thus runs twice, once unedited and once
      // with its top trunk moved.
      if (edited != nullptr && Occurrences(c.files.at("main.fig"), std::string("name=") + edited + "\r") == 0) continue;
      SCOPED_TRACE(std::string(c.shape) + (edited != nullptr ? ", main edited" : ""));
      CheckRoundTrip(c, edited);
    }
  }
}

// A part that may be written takes back its own records, those before its
// first trunk line too, and none of the file that names it.
TEST_F(ReferBlocks, AWrittenPartTakesOnlyItsOwnRecords) {
  // sub_first stands ahead of the first trunk line, so on reading it lands on the reference
  // itself, beside ref_box from main.fig. The save has to tell the two apart by the file they came
  // from.
  Write("sub.fig", Lines({"box,name=sub_first", "trunk,name=sub_trunk", "box,name=sub_box"}));
  Write("main.fig", Lines({"trunk,name=top", "{"}) + ReferLine("ref", "", "sub.fig") +
                        Lines({"box,name=ref_box", "{", "trunk,name=held_trunk", "box,name=held_box", "}", "}"}));
  // The second round starts from the files the first one wrote, so a record that drifts only on a
  // repeated save is caught too.
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    const std::string tree = TreeOf(view);
    // Both files are to be written this time: the mark on sub_trunk concerns sub.fig, the one on
    // the root main.fig.
    view.MarkModified(Named("sub_trunk"));
    view.SetRootModified();
    ASSERT_EQ(view.SaveModel("K:\\main.fig", 0), 1);
    const std::string main = Read("main.fig");
    const std::string sub = Read("sub.fig");
    for (const char* own : {"sub_first", "sub_trunk", "sub_box"}) {
      EXPECT_EQ(Occurrences(sub, own), 1) << sub;
      EXPECT_EQ(Occurrences(main, own), 0) << main;
    }
    for (const char* held : {"ref_box", "held_trunk", "held_box"}) {
      EXPECT_EQ(Occurrences(main, held), 1) << main;
      EXPECT_EQ(Occurrences(sub, held), 0) << sub;
    }
    // The order matters: written after the trunk line, sub_first would become an item of sub_trunk
    // at the next open.
    EXPECT_LT(sub.find("sub_first"), sub.find("sub_trunk")) << sub;
    ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
    EXPECT_EQ(TreeOf(view), tree);
  }
}

// Folding a reference drops what its file gave, the box it puts on the
// reference ahead of its first trunk too, not the trunks and the box the
// file naming it holds after its line.
TEST_F(ReferBlocks, FoldingKeepsTheBlockAfterTheReferLine) {
  const std::string sub = Lines({"box,name=sub_first"}) + kSub;
  Write("sub.fig", sub);
  Write("main.fig", ReferLine("ref", "R", "sub.fig") + Lines({"box,name=held_box", "{", "trunk,name=in_block", "}"}));
  ASSERT_EQ(view.OpenModelAndShow("K:\\main.fig"), 1);
  XTrunk* ref = Named("ref");
  ASSERT_NE(ref, nullptr);
  // Names the boxes now on the reference, each followed by a space, so that comparing with
  // "held_box " also proves that no other named box is left.
  const auto boxes_on_ref = [&] {
    std::string names;
    for (int k = 1; k < ref->item_count(); ++k)
      if (const char* name = ref->item(k)->record().name; name != nullptr) names += std::string(name) + " ";
    return names;
  };
  EXPECT_EQ(Occurrences(boxes_on_ref(), "sub_first"), 1) << boxes_on_ref();
  // The same ref pointer is used before and after, so folding must keep the reference trunk itself
  // and drop only what hangs on it from sub.fig.
  view.FoldReferAndNotify(ref);
  EXPECT_EQ(Named("sub_trunk"), nullptr);
  ASSERT_NE(Named("in_block"), nullptr);
  EXPECT_EQ(boxes_on_ref(), "held_box ");
  view.ExpandReferAndNotify(ref);
  ASSERT_NE(Named("sub_trunk"), nullptr);
  // After expanding, each box must be there once: a second sub_first would mean that folding had
  // left the old one behind. Their order is not checked.
  EXPECT_EQ(Occurrences(boxes_on_ref(), "sub_first"), 1) << boxes_on_ref();
  EXPECT_EQ(Occurrences(boxes_on_ref(), "held_box"), 1) << boxes_on_ref();
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel("K:\\main.fig", 0), 1);
  // Folding and expanding must not change which file owns a record: main.fig still gets its own
  // trunk and box once each, and sub.fig keeps its bytes.
  EXPECT_EQ(Occurrences(Read("main.fig"), "in_block"), 1) << Read("main.fig");
  EXPECT_EQ(Occurrences(Read("main.fig"), "held_box"), 1) << Read("main.fig");
  EXPECT_EQ(Read("sub.fig"), sub);
}

}  // namespace
