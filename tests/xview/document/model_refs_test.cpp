/*
 * Checks how a view reads model texts that point at other texts, and how it keeps those links
 * through edits, folds and saves. A test writes small model files, opens the main one, then finds
 * trunks by name and compares counts, parents, attributes, marks and the bytes on disk. One
 * fixture resolves references on a K: drive laid over a temporary folder. The other serves files
 * from a local web server and looks at the copies that downloads leave in the work folder. Window
 * and view live for one test, so marks and flags start fresh.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/platform/web/local_server.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/document/drive_k_fixture.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;
using xview_test::Refer;
namespace fs = std::filesystem;

// A "popref" line placing the named template at x with the turn rz; with
// children, column 18 is 1.
std::string PopRef(const std::string& name, int x, int rz, bool with_children = false) {
  // Both forms hold 25 commas, so the template's name lands in the same column. The turn stands in
  // column 6; twelve commas lead from there to column 18, where the 1 goes, and thirteen more to
  // column 31, which takes "R;;" and the name.
  const std::string columns = with_children ? std::string(12, ',') + "1" + std::string(13, ',') : std::string(25, ',');
  return "popref," + std::to_string(x) + ",0,0,0,0," + std::to_string(rz) + columns + "R;;" + name + "\r\n";
}

class References : public xview_test::DriveKFixture {
 protected:
  // An absent file reads as empty text, so a check that something is not in a file needs a second
  // one that finds something there, as the relative path test does.
  std::string Read(const std::string& name) const { return platform::read_file(dir.path() / name).value_or(""); }
  // Collects matches in trunk order and skips trunks without a name. Tests that expect copies use
  // it, since a copy carries the name of its source.
  std::vector<XTrunk*> Named(const char* name) const {
    std::vector<XTrunk*> found;
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* own = view.GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) found.push_back(view.GetTrunk(i));
    }
    return found;
  }
  // Null stands for no match and also for two or more, so a non-null result proves that the name
  // occurs exactly once.
  XTrunk* One(const char* name) const {
    const auto found = Named(name);
    return found.size() == 1 ? found[0] : nullptr;
  }
  // main -> A { p: part.fig (in1 { in2, q: deep.fig (deep) }) }
  void OpenNested() {
    // Opening main.fig pulls in part.fig and, through q, deep.fig, which gives seven trunks: root,
    // A, p, in1, in2, q and deep. A failed ASSERT leaves only this helper, not the test that
    // called it.
    Write("deep.fig", "trunk,name=deep\r\n");
    Write("part.fig", "trunk,name=in1\r\n{\r\ntrunk,name=in2\r\n" + Refer("q", "deep") + "}\r\n");
    const std::string main = Write("main.fig", "trunk,name=A\r\n{\r\n" + Refer("p", "part") + "}\r\n");
    ASSERT_EQ(view.OpenModelAndShow(main.c_str()), 1);
    ASSERT_NE(One("deep"), nullptr);
  }
  // Has to be declared before the view: members are built in order, and the view's initializer
  // takes the window's handle. On the way out the view goes first, while its window still exists.
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

// Two templates are pushed under names that differ only in case. Placing "CHAIR" yields the second
// one, so names match without regard to case and a later push replaces an earlier one. Nothing was
// pushed as "table", and its line places nothing.
TEST_F(References, PushedTemplatesArePlacedAndTheTemplatesGo) {
  const std::string main = Write(
      "main.fig", "notreal\r\ntrunk,name=first\r\nbox,name=b\r\npushref,Chair\r\ntrunk,name=later\r\nbox,name=c\r\n"
                  "box,name=d\r\n{\r\ntrunk,name=leg\r\n}\r\npushref,chair,7\r\nreal\r\ntrunk,name=room\r\n{\r\n" +
                      PopRef("CHAIR", 100, 90) + PopRef("table", 5, 0) + "}\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_TRUE(Named("first").empty());
  ASSERT_EQ(Named("later").size(), 1u);  // the copy; the template is gone
  XTrunk* copy = Named("later")[0];
  EXPECT_EQ(copy->parent, One("room"));
  // The head counts as an item: the head and the boxes c and d make three.
  EXPECT_EQ(copy->item_count(), 3);
  EXPECT_DOUBLE_EQ(copy->head_record().position[0], 100);
  EXPECT_DOUBLE_EQ(copy->head_record().rotation[2], 90);
  EXPECT_TRUE(Named("leg").empty());  // children only with column 18 = 1
  // The loaded-item count includes the copied items.
  EXPECT_EQ(view.loaded_item_count, 3 + 3);
  // Root, room and the one copy; the trunks read between "notreal" and "real" do not remain in the
  // model.
  EXPECT_EQ(view.trunk_count, 3);
}

// Command lines count only between "excoms" and "excomsend" or the next "excoms". "dropped" comes
// before the first set and "loose" after a closed one, so neither turns up in a set.
TEST_F(References, CommandSetsFromTheText) {
  const std::string main = Write("main.fig",
                                 "excom;\tdropped\r\nexcoms\tintro\t1\t2\r\nexcom;\tfirst\r\nexcomsend\r\n"
                                 "excom;\tloose\r\nexcoms\tINTRO:2\t3\t4\r\nexcom;\tagain\r\nexcom;\r\n"
                                 "excoms\r\nexcom;,a,b\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  // A set of the same name (before any ":") replaces the earlier one.
  ASSERT_EQ(view.excom_sets.size(), 2u);
  EXPECT_EQ(view.excom_sets[0].name, "INTRO:2");
  // The bare "excom;" after "again" adds no empty line to the set.
  EXPECT_EQ(view.excom_sets[0].lines, (std::vector<std::string>{"again"}));
  EXPECT_DOUBLE_EQ(view.excom_sets[0].start_delay, 3);
  // An "excoms" without a name gets a made-up one: "exc-" and eight more characters, twelve in
  // all.
  EXPECT_EQ(view.excom_sets[1].name.rfind("exc-", 0), 0u);
  EXPECT_EQ(view.excom_sets[1].name.size(), 12u);
  // Only the first comma separates the command from its text; the later one belongs to the text.
  EXPECT_EQ(view.excom_sets[1].lines, (std::vector<std::string>{"a,b"}));
  EXPECT_EQ(view.excom_current, 1);
}

TEST_F(References, CopiesWithChildrenStayBounded) {
  // Placed inside itself, each copy holds the copies of earlier lines only.
  std::string text = "trunk,name=A\r\npushref,x\r\n{\r\n";
  // Each line copies A with all it holds so far, which doubles the number of trunks named A. One
  // becomes 2, then 4, then 8, and there it ends, because a copy does not take itself in.
  for (int i = 0; i < 3; ++i) text += PopRef("x", i, 0, true);
  text += "}\r\n";
  // A grid whose copies with their children would pass the bound is refused.
  text += "trunk,name=B\r\n{\r\n";
  for (int i = 0; i < 1000; ++i) text += "trunk,name=c\r\n";
  text += "}\r\n";
  const std::string main = Write("main.fig", text);
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  EXPECT_EQ(Named("A").size(), 8u);
  XTrunk* b = Named("B")[0];
  const int before = view.trunk_count;
  // B with its 1000 children costs 2002 a copy (each trunk and its head).
  view.read_session.budget = 100'000;
  const double step[3] = {10, 0, 0}, turn[3] = {0, 0, 0};
  // Grid sizes include the original, so 101 asks for 100 new copies and 3 for two. A hundred
  // copies at 2002 each cost 200200, past the budget of 100000; two cost 4004.
  const double refused[3] = {101, 1, 1}, taken[3] = {3, 1, 1};
  view.DuplicateTrunkGrid(b->number, step, turn, refused, 1);
  // The cost is judged before the first copy is made: a refused grid leaves no partial rows of
  // copies behind.
  EXPECT_EQ(view.trunk_count, before);
  view.DuplicateTrunkGrid(b->number, step, turn, taken, 1);
  EXPECT_EQ(view.trunk_count, before + 2 * 1001);
}

// Marks are counted by reference file and not by trunk. A change in in2 marks the file of p, and
// one in deep marks that of q, which gives first 1 and then 2.
TEST_F(References, FoldExpandAndModifiedMarks) {
  OpenNested();
  XTrunk* p = One("p");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(view.HasModifiedRefers(view.root), 0);
  view.MarkModified(One("in2"));
  EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
  view.MarkModified(One("deep"));
  EXPECT_EQ(view.HasModifiedRefers(view.root), 2);
  // A marked root answers 1 for itself, in place of the count of two for the references below it.
  view.root->modified = 1;
  EXPECT_EQ(view.HasModifiedRefers(view.root), 1);
  view.ClearModifiedFlags(view.root);

  const int full = view.trunk_count;
  view.FoldRefersOfFile(view.root, "Deep");  // the title compares exactly
  EXPECT_EQ(view.trunk_count, full);
  // Called on the root, the fold reaches down to q inside p. The only trunk lost is deep; q itself
  // stays as a closed reference.
  view.FoldRefersOfFile(view.root, "deep");
  EXPECT_EQ(view.trunk_count, full - 1);
  EXPECT_EQ(One("q")->expanded, 0);

  // A is no reference, so the fold closes what lies below it, here p, while the message carries
  // the number of A, the trunk it was called on.
  view.FoldReferAndNotify(One("A"));
  ASSERT_FALSE(owner.with(JCOM_NOTIFY).empty());
  EXPECT_EQ(owner.with(JCOM_NOTIFY).back().text,
            std::to_string(JCOM_REFRESH_TREE) + "," + std::to_string(One("A")->number) + ",0," +
                std::to_string(JCOM_REFRESH_ATTR) + "," + std::to_string(JCOM_REFRESH_POSE) + ",0,0,0,0,0");
  EXPECT_EQ(p->child_count(), 0);
  EXPECT_EQ(p->expanded, 0);
  EXPECT_EQ(view.trunk_count, 3);  // root, A, p
  // Expanding reads the part again together with the references inside it. q was folded before p
  // was, yet it comes back open, and the count returns to its full value.
  view.ExpandReferAndNotify(p);
  EXPECT_EQ(view.trunk_count, full);
  ASSERT_FALSE(owner.with(JCOM_REFRESH_TREE).empty());
  EXPECT_EQ(owner.with(JCOM_REFRESH_TREE).back().l, 2);
  EXPECT_FALSE(owner.with(JCOM_REFRESH_EXCOM).empty());
  EXPECT_EQ(One("deep")->parent, One("q"));
  EXPECT_EQ(One("in1")->parent, p);
}

// A reference's own line (its placement, a box after its refer line) lives
// in the file that names it: neither reading nor changing it marks the
// reference's file, which a save then leaves as it was. Its children do.
TEST_F(References, OnlyAChangeInsideAReferenceWritesItsFile) {
  // A save writes lines with all their columns, so a written sub.fig could not keep these short
  // lines. Equal bytes therefore prove that the file was left alone.
  const std::string sub = "trunk,name=in\r\nbox,name=c\r\n";  // not the program's own form
  Write("sub.fig", sub);
  const std::string main =
      Write("main.fig", "trunk,name=T\r\nbox,name=b\r\n" + Refer("s", "sub") + "box,name=x\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  XTrunk* s = One("s");
  ASSERT_NE(s, nullptr);
  // The reference's head and the box x that follows its line in main.fig. The box c belongs to the
  // trunk "in" inside sub.fig.
  ASSERT_EQ(s->item_count(), 2);
  EXPECT_EQ(view.HasModifiedRefers(view.root), 0) << "a model just read is not modified";

  const ScenePoint moved{100, 0, 0};
  One("T")->SetPlacement(&moved, nullptr);
  s->SetPlacement(&moved, nullptr);
  // SaveModel writes only a marked root and clears the mark when it succeeds, so the mark is set
  // again before each save here.
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel(main.c_str(), 0), 1);
  EXPECT_EQ(Read("sub.fig"), sub);
  const std::string written = Read("main.fig");
  // The search starts at the refer line, so the box of T, which is written before it, cannot
  // satisfy the check.
  EXPECT_NE(written.find("\r\nbox", written.find("refer")), std::string::npos) << "the reference's box: " << written;

  // Folding drops the children only; the reference trunk stays, so the pointer s still holds after
  // both calls.
  view.FoldReferAndNotify(s);
  view.ExpandReferAndNotify(s);
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel(main.c_str(), 0), 1);
  EXPECT_EQ(Read("sub.fig"), sub) << "folded and read again, the file is as it was";

  // A new parent inside the reference is a change to sub.fig, and SetParent marks s without a
  // separate MarkModified. T moves from the text of main.fig to that of sub.fig.
  One("T")->SetParent(s);  // into the reference's file
  EXPECT_EQ(s->modified, 1);
  view.SetRootModified();
  ASSERT_EQ(view.SaveModel(main.c_str(), 0), 1);
  EXPECT_NE(Read("sub.fig"), sub);
}

// The last two arguments act in turn: the first of them asks for the children, the second for the
// contents of references met on the way. With no children asked for, the second has no effect.
TEST_F(References, TreeTextForTheClipboard) {
  OpenNested();
  std::string text;
  view.WriteTrunkTreeText(view.root, &text, 1, 0);
  // The root's own line is left out; its children stand in one block.
  EXPECT_EQ(text.rfind("{\r\ntrunk\t", 0), 0u) << text;
  EXPECT_NE(text.find("\tA\t"), std::string::npos);
  EXPECT_NE(text.find("\tp\t"), std::string::npos);
  // The reference p is written with its own line, but the walk stops there and nothing from
  // part.fig appears.
  EXPECT_EQ(text.find("in1"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
  std::string inside;
  view.WriteTrunkTreeText(view.root, &inside, 1, 1);
  EXPECT_NE(inside.find("\tdeep\t"), std::string::npos);
  std::string alone;
  view.WriteTrunkTreeText(One("A"), &alone, 0, 1);
  EXPECT_EQ(alone.find('{'), std::string::npos);
  EXPECT_EQ(alone.find("\tp\t"), std::string::npos);
}

// An attribute set on a reference is handed to the trunks read from its file. Deeper down, the
// value of the nearest reference wins: in1 and in2 turn red after p, deep turns blue after q.
TEST_F(References, ReferenceAttributesReachDownToTheNextReference) {
  OpenNested();
  XTrunk* p = One("p");
  p->SetAttribute("colour", "red", "");
  // The formula "=del" takes the attribute away from the trunks below. in1 gets one of its own
  // further down, so that there is something to remove.
  p->SetAttribute("gone", "", "=del");
  p->SetAttribute("sum", "5", "=a+b");
  One("in1")->SetAttribute("gone", "x", "");
  One("q")->SetAttribute("colour", "blue", "");
  view.ApplyReferAttributes(p, nullptr, 1);
  for (const char* name : {"in1", "in2"}) {
    SCOPED_TRACE(name);
    XTrunk* inner = One(name);
    EXPECT_STREQ(inner->GetAttributeText("colour"), "red");
    EXPECT_EQ(inner->GetAttributeText("gone"), nullptr);
    // An attribute with a formula is not handed down, even though it has a value, here 5.
    EXPECT_EQ(inner->GetAttributeText("sum"), nullptr);
  }
  EXPECT_STREQ(One("deep")->GetAttributeText("colour"), "blue");
}

TEST_F(References, RelativePathsFollowTheFileThatNamesThem) {
  // leaf.fig exists only in the folder sub. A lookup of "leaf" from the folder of main.fig would
  // find nothing, and L would not be loaded.
  Write("sub/leaf.fig", "trunk,name=L\r\n");
  Write("sub/part.fig", "trunk,name=in\r\n{\r\n" + Refer("q", "leaf") + "}\r\n");
  const std::string main = Write("main.fig", "trunk,name=A\r\n" + Refer("p", "sub\\part"));
  ASSERT_EQ(view.OpenModelAndShow(main.c_str()), 1);
  ASSERT_NE(One("L"), nullptr);
  EXPECT_EQ(One("L")->parent, One("q"));
  // The mark on "in" gets sub/part.fig written and the mark on the root gets main.fig written, so
  // one call stores both files.
  view.MarkModified(One("in"));
  view.root->modified = 1;
  ASSERT_EQ(view.WriteModelFile(view.root, 1), 1);
  const std::string part = Read("sub/part.fig");
  // The path is written as seen from the file it stands in: "leaf" within sub/part.fig, but
  // "sub\part" within main.fig. Neither file gets the drive letter.
  EXPECT_NE(part.find(";;\"leaf\""), std::string::npos) << part;
  EXPECT_EQ(part.find("K:"), std::string::npos) << part;
  EXPECT_EQ(Read("main.fig").find("K:"), std::string::npos);
  EXPECT_NE(Read("main.fig").find(";;\"sub\\part\""), std::string::npos);
}

// The folder of the file that names it has no relative form of its own.
TEST_F(References, AReferenceToItsFileFolderStaysOneAfterASave) {
  const std::string main = Write("main.fig", "trunk,name=A\r\n" + Refer("q", ".\\"));
  ASSERT_EQ(view.OpenModelAndShow(main.c_str()), 1);
  ASSERT_NE(One("q"), nullptr);
  // Copied into a string of its own, because the model is opened again below and the text has to
  // outlive the trunk it came from.
  const std::string folder = One("q")->head_record().frefer;
  ASSERT_FALSE(folder.empty());
  view.root->modified = 1;
  ASSERT_EQ(view.WriteModelFile(view.root, 1), 1);
  ASSERT_EQ(view.OpenModelAndShow(main.c_str()), 1);
  ASSERT_NE(One("q"), nullptr);
  EXPECT_STREQ(One("q")->head_record().frefer, folder.c_str()) << Read("main.fig");
}

// Covers taking pose rows over from another file and deleting them by name through a whole
// subtree.
TEST_F(References, RowsImportedFromAFileAndDeletedByName) {
  const std::string rows = Write(
      "rows.fig", "trunk,name=src\r\nbox,name=arm,camera=4\r\npose3\t0\t1\t0\twave\tarm\t7\t0\t0\t0\t0\t0\t[p]\r\n");
  const std::string main = Write(
      "main.fig",
      "trunk,name=T\r\nbox,name=arm,camera=4\r\npose3\t0\t1\t0\twave\tarm\t1\t0\t0\t0\t0\t0\t[p]\r\n"
      "pose3\t1\t1\t0\tother\tarm\t2\t0\t0\t0\t0\t0\t[p]\r\n{\r\ntrunk,name=C,camera=4\r\nbox,name=arm,camera=4\r\n"
      "pose3\t0\t1\t0\ta:1\tarm\t0\t0\t0\t0\t0\t0\t[p]\r\npose3\t1\t1\t0\tA:2\tarm\t0\t0\t0\t0\t0\t0\t[p]\r\n"
      "pose3\t2\t1\t0\tb\tarm\t0\t0\t0\t0\t0\t0\t[p]\r\nstage3\t1\t0\ta\t0\t0\t0\t0\t0\t0\t[p]\r\n}\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  XTrunk* t = One("T");
  const int count = view.trunk_count;
  // The row "wave" from the file takes the place of the row with that name in T: its position
  // turns from 1 to 7 and it keeps its index. The row "other" stays, and no trunk of the file
  // remains in the model.
  EXPECT_EQ(view.ImportPoseRows(t, rows.c_str()), 1);
  EXPECT_EQ(view.trunk_count, count);
  ASSERT_EQ(t->pose_rows.count(), 2);
  EXPECT_EQ(t->pose_rows.at(0).name, "wave");
  EXPECT_DOUBLE_EQ(t->pose_rows.at(0).entries[0].position[0], 7);
  EXPECT_EQ(t->pose_rows.at(1).name, "other");
  EXPECT_EQ(view.ImportPoseRows(t, "K:\\missing.fig"), -1);
  EXPECT_EQ(view.ImportPoseRows(nullptr, rows.c_str()), -1);
  EXPECT_EQ(view.trunk_count, count);

  // Two matching rows in a row both go; the stage row of that name stays.
  XTrunk* c = One("C");
  // Starts at T and reaches its child C. "a:1" and "A:2" both match "a", as case and the part from
  // the colon on do not count. After a row is removed the next one takes its index, so a loop that
  // stepped on regardless would pass over "A:2".
  EXPECT_EQ(view.DeletePoseRows(t, "a", 0), 2);
  ASSERT_EQ(c->pose_rows.count(), 2);
  EXPECT_EQ(c->pose_rows.at(0).name, "b");
  EXPECT_EQ(c->pose_rows.at(1).kind, kStageKind);
}

// References are compared by file name without folder and extension. None of the named files
// exists, and the main model opens all the same.
TEST_F(References, RepointingByBaseName) {
  const std::string main = Write("main.fig", Refer("x", "x\\part") + Refer("y", "Y\\part") + Refer("o", "x\\other"));
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  std::string base;
  EXPECT_EQ(view.RepointReferFiles("K:\\y\\part.fig", &base), 1);
  EXPECT_EQ(base, "part");
  EXPECT_STREQ(One("x")->head_record().frefer, "K:\\y\\part.fig");
  // This one already names the given file apart from case and the extension, so it keeps its text
  // and is not counted; the result is 1 for x alone.
  EXPECT_STREQ(One("y")->head_record().frefer, "K:\\Y\\part");
  EXPECT_STREQ(One("o")->head_record().frefer, "K:\\x\\other");
  EXPECT_EQ(view.RepointReferFiles("K:\\z\\unused.fig", &base), 0);
}

TEST_F(References, TemporaryReferenceLoadsBesideTheModel) {
  const std::string part = Write("part.fig", "trunk,name=P\r\n");
  const std::string main = Write("main.fig", "trunk,name=A\r\n");
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  // The result is the index of a new reference trunk under the root, and the file's contents hang
  // below that trunk.
  const int index = view.LoadFileAsTempRefer(part.c_str());
  XTrunk* temporary = view.GetTrunk(index);
  ASSERT_NE(temporary, nullptr);
  EXPECT_STREQ(temporary->head_record().name, "ReferF part");
  EXPECT_EQ(temporary->parent, view.root);
  EXPECT_EQ(One("P")->parent, temporary);
  EXPECT_EQ(view.load_mode, 0);
}

TEST_F(References, OpeningShowsTheStoredEyePoint) {
  const std::string main = Write("main.fig", "set\teye point\t100\t-200\t50\t1\t2\t3\t35\r\ntrunk,name=A\r\natr\tk\tv\t\t[a]\r\n");
  // A request for one opening only: the open uses it up and sets it back to 0, as it does with
  // keep_camera below.
  view.jump_open = 1;
  ASSERT_EQ(view.OpenModelAndShow(main.c_str()), 1);
  // Neither the stored eye point nor the attribute of A may count as a change, or a model just
  // opened would ask to be saved.
  EXPECT_EQ(view.root->modified, 0);
  EXPECT_EQ(One("A")->modified, 0);
  EXPECT_EQ(view.eye_from_file, 0);
  EXPECT_EQ(view.jump_open, 0);
  EXPECT_DOUBLE_EQ(view.projection->eye.x, 100);
  EXPECT_DOUBLE_EQ(view.projection->look_at.z, 3);
  // A kept camera stays where it is.
  view.keep_camera = 1;
  const std::string other = Write("other.fig", "set\teye point\t9\t9\t9\t0\t0\t0\t35\r\ntrunk,name=B\r\n");
  ASSERT_EQ(view.OpenModelAndShow(other.c_str()), 1);
  EXPECT_DOUBLE_EQ(view.projection->eye.x, 100);
  EXPECT_EQ(view.keep_camera, 0);
  EXPECT_EQ(view.OpenModelAndShow("K:\\none.fig"), 0);
}

// Reads one text with far more of everything than a usual model: long names, deep blocks, many
// pushes and a huge grid. The read has to keep all that comes before the grid.
TEST_F(References, OversizedTablesAreReadWithinTheirBounds) {
  const std::string long_name(600, 'n');
  const std::string long_value(5000, 'v');
  std::string text = "trunk,name=A\r\nbox,name=arm,camera=4\r\n";
  text += "pose3\t0\t1\t0\t" + long_name + "\tarm\t1\t0\t0\t0\t0\t0\t[p]\r\n";
  text += "atr\tbig\t" + long_value + "\t\t[a]\tsmall\tv\t\t[a]\r\n";
  // None of these blocks is closed again; the read copes with 5000 open levels at the end of the
  // text.
  for (int i = 0; i < 5000; ++i) text += "{\r\n";
  text += "trunk,name=D\r\n";
  for (int i = 0; i < 5000; ++i) text += "pushref,n" + std::to_string(i % 50) + "\r\n";
  text += "excoms\t" + long_value + "\t0\t0\r\n" + PopRef("n1", 0, 0);
  // A grid beyond any model ends the read there.
  text += "dup,1,0,0,0,0,0,1e9,1e9,1e9\r\n";
  const std::string main = Write("big.fig", text);
  test_support::ScriptedPrompter prompts;
  prompts.expect("\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x8e\x7e", "big.fig 10008", 0);
  ASSERT_EQ(view.OpenModelFile(main.c_str(), 1), 1);
  XTrunk* a = One("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->pose_rows.count(), 1);
  // Row texts read whole, past every fixed buffer.
  EXPECT_EQ(a->pose_rows.at(0).name, long_name);
  EXPECT_EQ(std::string(a->GetAttributeText("big")), long_value);
  EXPECT_STREQ(a->GetAttributeText("small"), "v");
  // The index modulo 50 repeats each name a hundred times, and a repeated push replaces the entry
  // instead of adding one.
  EXPECT_EQ(view.pushed_references.size(), 50u);
  EXPECT_EQ(Named("D").size(), 2u);  // the trunk and its placed copy
  EXPECT_EQ(view.trunk_count, 4);    // no grid copies
}

// Members build on one another in this order: the folder, the work path in it, the server over its
// "www" folder, then the window and the view.
class WebCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running());
    str_copy_bounded(view.work_folder, work.c_str(), kViewTextSize);
  }
  // Turns the program's path into one of the host before reading. A path without a file gives
  // empty text.
  std::string Cached(const std::string& local) const {
    const auto host = platform::find_path(local);
    return host ? platform::read_file(*host).value_or("") : "";
  }
  // Sets the file's time back so that a test can pass the three hour limit without waiting.
  void Age(const std::string& local, std::chrono::seconds age) {
    const auto host = platform::find_path(local);
    ASSERT_TRUE(host.has_value());
    fs::last_write_time(*host, fs::file_time_type::clock::now() - age);
  }
  test_support::TempDir dir;
  std::string work = (dir.path() / "work").string();
  // Writing ".keep" creates the folder "www", and its parent path is the folder handed to the
  // server.
  test_support::LocalServer server{test_support::LocalServer::static_files(dir.write("www/.keep", "").parent_path())};
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

TEST_F(WebCache, FilesAreKeptThreeHoursPerHostWithoutTheQuery) {
  dir.write("www/a/model.fig", "first");
  std::string with_query, without;
  ASSERT_EQ(view.DownloadToCache(server.url("/a/model.fig?user=1").c_str(), with_query, 0), 1);
  EXPECT_EQ(Cached(with_query), "first");
  const std::string host_folder = "127.0.0.1_" + std::to_string(server.port());
  EXPECT_EQ(with_query, work + "\\" + host_folder + "\\a\\model.fig");
  // The server's text changes while the cached one does not, so the text found later tells whether
  // a download took place.
  dir.write("www/a/model.fig", "second");
  ASSERT_EQ(view.DownloadToCache(server.url("/a/model.fig").c_str(), without, 0), 1);
  EXPECT_EQ(without, with_query);
  EXPECT_EQ(Cached(without), "first");

  using std::chrono::hours, std::chrono::minutes, std::chrono::seconds;
  // One minute short of three hours the copy still serves; one second past them the next call
  // fetches the file again.
  Age(without, hours(2) + minutes(59));
  ASSERT_EQ(view.DownloadToCache(server.url("/a/model.fig").c_str(), without, 0), 1);
  EXPECT_EQ(Cached(without), "first");
  Age(without, hours(3) + seconds(1));
  ASSERT_EQ(view.DownloadToCache(server.url("/a/model.fig").c_str(), without, 0), 1);
  EXPECT_EQ(Cached(without), "second");

  // Another host name of the same server keeps its own copy.
  std::string other;
  const std::string by_name = "http://localhost:" + std::to_string(server.port()) + "/a/model.fig";
  // Only the cache name matters here, so the result of the call is not checked.
  view.DownloadToCache(by_name.c_str(), other, 0);
  EXPECT_NE(other, without);
  EXPECT_NE(other.find("localhost_" + std::to_string(server.port())), std::string::npos);

  // A failed download keeps an older copy under the cache name.
  std::string gone;
  dir.write("work/" + host_folder + "/a/gone.fig", "old");
  // The copy is still fresh, so this call asks for no download and just fills in the cache name,
  // which Age then needs.
  view.DownloadToCache(server.url("/a/gone.fig").c_str(), gone, 0);
  Age(gone, hours(4));
  EXPECT_EQ(view.DownloadToCache(server.url("/a/gone.fig").c_str(), gone, 0), 0);
  EXPECT_EQ(Cached(gone), "old");
}

// Parent steps, a drive letter, backslashes and percent-encoded dots in an address must not lead
// the cache name out of the folder for its host and port.
TEST_F(WebCache, CacheNamesStayInsideTheWorkFolder) {
  const std::string port = std::to_string(server.port());
  for (const std::string& address : {"http://127.0.0.1:" + port + "/a/../../x.fig",
                                    "http://127.0.0.1:" + port + "/./C:/..\\../x.fig",
                                    "http://127.0.0.1:" + port + "//%2e%2e//x.fig"}) {
    SCOPED_TRACE(address);
    std::string local;
    view.DownloadToCache(address.c_str(), local, 0);
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local.rfind(work + "\\127.0.0.1_" + port + "\\", 0), 0u);
    EXPECT_EQ(local.find(".."), std::string::npos);
    // The search begins after the work folder, whose own path may hold a drive colon.
    EXPECT_EQ(local.find(':', work.size()), std::string::npos);
  }
  std::string local;
  // An address that ends in a parent step names no file, and a scheme other than the web's is not
  // fetched; both give 0.
  EXPECT_EQ(view.DownloadToCache(("http://127.0.0.1:" + port + "/a/..").c_str(), local, 0), 0);
  EXPECT_EQ(view.DownloadToCache("ftp://127.0.0.1/x.fig", local, 0), 0);
}

TEST_F(WebCache, WebModelsAndTheirReferencesOpenThroughTheCache) {
  dir.write("www/a/model.fig", "trunk,name=W\r\n" + Refer("p", "part"));
  dir.write("www/a/part.fig", "trunk,name=WP\r\n");
  ASSERT_EQ(view.OpenModelFile(server.url("/a/model.fig").c_str(), 1), 1);
  XTrunk* part = nullptr;
  for (int i = 0; i < view.trunk_count; ++i)
    if (std::string(view.GetTrunk(i)->head_record().name) == "WP") part = view.GetTrunk(i);
  ASSERT_NE(part, nullptr);
  // The relative name "part" is resolved against the address of the model that holds it, not
  // against the cached copy on disk.
  EXPECT_EQ(std::string(part->parent->head_record().frefer), server.url("/a/part"));
  std::string local;
  EXPECT_EQ(view.FetchModelPath("file://K:\\x.fig", local, 0), 2);
  EXPECT_EQ(local, "K:\\x.fig");
  EXPECT_EQ(view.FetchModelPath("K:\\y.fig", local, 0), 3);
  EXPECT_EQ(view.OpenModelFile(server.url("/a/missing.fig").c_str(), 1), 0);
}

// A read looks for a file not found only once, but a download may bring
// it: the cache's file, missing for the first reference, is read by the
// one after the download that made it.
TEST_F(WebCache, AFileADownloadBringsIsFoundByTheSameRead) {
  dir.write("www/a/part.fig", "trunk,name=WP\r\n");
  const std::string cached = work + "\\127.0.0.1_" + std::to_string(server.port()) + "\\a\\part.fig";
  // The order of the three references is the point: the same cached path comes once before and
  // once after the web reference that downloads it.
  const fs::path model = dir.write("model.fig", Refer("before", cached) + Refer("web", server.url("/a/part")) +
                                                    Refer("after", cached));
  ASSERT_EQ(view.OpenModelFile(model.string().c_str(), 1), 1);
  std::vector<std::string> read_under;
  for (int i = 0; i < view.trunk_count; ++i) {
    const XTrunk* trunk = view.GetTrunk(i);
    if (std::string(trunk->head_record().name) == "WP") read_under.emplace_back(trunk->parent->head_record().name);
  }
  // "before" found no file. Had that result been kept for the whole read, "after" would be absent
  // from the list too.
  EXPECT_EQ(read_under, (std::vector<std::string>{"web", "after"}));
}

// A web model's text is judged as a file's: a zero byte stops the read at
// its line, and what was read stays read-only.
TEST_F(WebCache, AZeroByteInAWebModelStopsItsRead) {
  dir.write("www/a/nul.fig", "trunk,name=W\r\n" + Refer("p", "nulpart"));
  dir.write("www/a/nulpart.fig", std::string("trunk,name=WP\r\nNOTE a\0hidden\r\ntrunk,name=WQ\r\n", 45));
  test_support::ScriptedPrompter prompts;
  prompts.expect("\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x92\x86\x8e\x7e", "nulpart.fig 2", 0);
  ASSERT_EQ(view.OpenModelFile(server.url("/a/nul.fig").c_str(), 1), 1);
  std::vector<std::string> names;
  // Starts at 1 to leave out the root. WQ stands after the zero byte and is never read, while the
  // trunks from both files carry the read-only holder.
  for (int i = 1; i < view.trunk_count; ++i) {
    names.emplace_back(view.GetTrunk(i)->head_record().name);
    EXPECT_EQ(view.GetTrunk(i)->lock_holder, "#Read_Only") << names.back();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"W", "p", "WP"}));
}

}  // namespace
