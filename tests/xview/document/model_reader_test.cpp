/*
 * Feeds lines of model text to an XView and checks the trunks, items, settings and rows they leave
 * behind. The fixture's helper wraps text in the block levels of a file read, while tests that
 * call ParseModelText or ParseModelLine directly read at whatever level and current trunk the view
 * has at that moment. State stays in the view between reads, so several tables of cases clear or
 * reset what the next case would inherit. Trunk 0 is the root, and a trunk's item count is one
 * before any box is added, so item(1) is its first box.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/growth_time.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// The keyword is column 0, x is column 1, and the 28 commas after x put the name in column 29. An
// x of 100 is written as 100.000000.
std::string TrunkLine(const std::string& name, double x = 0) {
  std::string line = "trunk," + std::to_string(x);
  for (int i = 0; i < 28; ++i) line += ",";
  return line + name;
}

// GoogleTest builds a new fixture for each test, so trunks, pending lines and settings do not
// carry over from one test to the next.
class Reader : public ::testing::Test {
 protected:
  // Reads the text the way a file is read into the root: inside a level
  // for the root and the file's own block.
  void ReadAsFile(const std::string& text) {
    // The stack holds level 0 at the start. This push makes two levels and the "{" in the text a
    // third, where the lines are read. The "}" and the final PopBlock bring it back to one, so a
    // test can call this helper repeatedly.
    view.PushBlock(view.root, "");
    view.ParseModelText(("{\r\n" + text + "\r\n}\r\n").c_str());
    view.PopBlock("");
  }
  // Returns the first match in trunk number order, which matters when copies share a name, and
  // null when there is none. A trunk's name can be null, so it is checked before the string is
  // built.
  XTrunk* Named(const char* name) const {
    for (int i = 0; i < view.trunk_count; ++i) {
      XTrunk* trunk = view.GetTrunk(i);
      const char* own = trunk->head_record().name;
      if (own != nullptr && std::string(own) == name) return trunk;
    }
    return nullptr;
  }
  // Declared before the view because members are built in order and destroyed in reverse: the
  // window exists when the view takes its handle and outlives the view.
  OwnerWindow owner;
  XView view{owner.handle(), nullptr};
};

TEST_F(Reader, FirstFieldsPickTheLineKind) {
  struct Case {
    std::string line;
    int trunks;   // trunks added
    int items;    // items added to the current trunk
    int pending;  // pending lines afterwards
  };
  // The keyword is matched without regard to case. "boxes" and "cylinderX" still add an item, but
  // "trunks" is no trunk line: like comments and unknown words it is kept as a pending line.
  const Case cases[] = {
      {"Trunk,,,,,,,,,,,,,,,,,,,,,,,,,,,,,T1", 1, 0, 0},
      {"refer,,,,,,,,,,,,,,,,,,,,,,,,,,,,,R1", 1, 0, 0},
      {"trunks,1,2,3", 0, 0, 1},
      {"BOX,0,0,0,,,,,,,,,,10,10,10", 0, 1, 0},
      {"boxes,0,0,0,,,,,,,,,,10,10,10", 0, 1, 0},
      {"cylinderX,0,0,0,,,,,,,,,,10,10,10", 0, 1, 0},
      {"  ,\t; a comment", 0, 0, 1},
      {"excoms2,a", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    view.ClearPendingLines();
    view.ParseModelText(TrunkLine("base").c_str());
    // Counts are taken on this trunk even after a "Trunk" or "refer" line has made another one, so
    // those cases expect no new items here.
    XTrunk* base = view.GetTrunk(view.current_trunk);
    const int trunks = view.trunk_count, items = base->item_count();
    // The parser takes a writable buffer. Working on a copy keeps the case's own text intact for
    // the comparison with the pending line below.
    std::string line = c.line;
    view.ParseModelLine(line.data(), 1);
    EXPECT_EQ(view.trunk_count - trunks, c.trunks);
    EXPECT_EQ(base->item_count() - items, c.items);
    ASSERT_EQ(static_cast<int>(view.pending_lines.size()), c.pending);
    if (c.pending == 1) {
      EXPECT_EQ(view.pending_lines[0], c.line);
    }
  }
}

TEST_F(Reader, CommaLinesKeepEmptyColumns) {
  // Columns 1 to 3 are the position, 4 to 6 the rotation, 7 to 9 the base position and 13 to 15
  // the sizes. In the first box 100 stands in column 5, so it is rotation[1]; in the last, four
  // commas and two TABs put 7 in column 6, rotation[2].
  ReadAsFile(TrunkLine("T") + "\r\nbox,,,,,100\r\nbox,1,2,3,,,,,,5,,,,10,20,30,,,,,,1,255,0,0,,,,,,,,,\r\nbox,,,,\t\t7");
  XTrunk* t = Named("T");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->item_count(), 4);
  EXPECT_EQ(t->item(1)->record().rotation[1], 100);
  const COBJECTA& box = t->item(2)->record();
  EXPECT_EQ(box.position[2], 3);
  EXPECT_EQ(box.base_position[2], 5);
  EXPECT_EQ(box.sizes[0], 10);
  EXPECT_EQ(box.sizes[2], 30);
  // Red is the low byte of the colour, so columns 255, 0, 0 give 0x0000FF.
  EXPECT_EQ(box.colour.rgb, 0x0000FF);
  EXPECT_EQ(t->item(3)->record().rotation[2], 7);  // commas and TABs both separate

  const double corner[3] = {1, 2, 3};
  // CreateBoxTrunk returns a trunk number. Its box must land in the same fields as one read from a
  // line: the corner in position, the 5 in base_position[2].
  XTrunk* made = view.GetTrunk(view.CreateBoxTrunk(corner, 10, 20, 30, 5, 0x00FF00));
  ASSERT_EQ(made->item_count(), 2);
  const COBJECTA& made_box = made->item(1)->record();
  EXPECT_EQ(made_box.position[2], 3);
  EXPECT_EQ(made_box.base_position[2], 5);
  EXPECT_EQ(made_box.sizes[1], 20);
  EXPECT_EQ(made_box.colour.rgb, 0x00FF00);
}

TEST_F(Reader, PendingLinesLeadTheNextTrunkOrItem) {
  view.ParseModelText(("// before the trunk\r\n" + TrunkLine("A") + "\r\n// before the box\r\nbox,0,0,0\r\n// left over").c_str());
  XTrunk* a = Named("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->leading_lines.size(), 1u);
  EXPECT_EQ(a->leading_lines[0], "// before the trunk");
  ASSERT_EQ(a->item_count(), 2);
  ASSERT_EQ(a->item(1)->leading_lines().size(), 1u);
  EXPECT_EQ(a->item(1)->leading_lines()[0], "// before the box");
  // The last line ends the block the text was read in; no later read takes it.
  EXPECT_TRUE(view.pending_lines.empty());
  // The text was read at level 0, whose trunk is the root, so the unclaimed line is stored there.
  EXPECT_EQ(view.root->ending_lines, std::vector<std::string>{"// left over"});
  view.ParseModelText(TrunkLine("B").c_str());
  EXPECT_TRUE(Named("B")->leading_lines.empty());
}

TEST_F(Reader, ItemWithoutCurrentTrunkMakesAnUnnamedOne) {
  // With -1 there is no current trunk to take the box, so the reader must make one and leave it
  // current.
  view.current_trunk = -1;
  const int before = view.trunk_count;
  view.ParseModelText("box,0,0,0,,,,,,,,,,1,1,1");
  ASSERT_EQ(view.trunk_count, before + 1);
  EXPECT_EQ(view.GetTrunk(view.current_trunk)->item_count(), 2);
}

TEST_F(Reader, BlocksNestTrunksAndNamedClosesUnwind) {
  // The "{" after A makes A the parent of what follows, and the one after B does the same for B.
  // The first "}" has no name and closes just the block called inner, so D falls back under A; the
  // second puts E back under the root.
  ReadAsFile(TrunkLine("A") + "\r\n{\r\n" + TrunkLine("B") + "\r\n{\tinner\r\n" + TrunkLine("C") + "\r\n}\r\n" +
             TrunkLine("D") + "\r\n}\r\n" + TrunkLine("E"));
  ASSERT_NE(Named("E"), nullptr);
  EXPECT_EQ(Named("A")->parent, view.root);
  EXPECT_EQ(Named("B")->parent, Named("A"));
  EXPECT_EQ(Named("C")->parent, Named("B"));
  EXPECT_EQ(Named("D")->parent, Named("A"));
  EXPECT_EQ(Named("E")->parent, view.root);
  EXPECT_EQ(view.block_stack.size(), 1u);

  // A named "}" whose name is on no level closes every level above the root level.
  view.PushBlock(Named("A"), "x");
  view.PushBlock(Named("B"), "y");
  view.PushBlock(Named("C"), "z");
  EXPECT_EQ(view.PopBlock("nowhere"), 0);
  EXPECT_EQ(view.block_stack.size(), 1u);
  // Level 0 is never popped.
  EXPECT_EQ(view.PopBlock(""), 0);
  EXPECT_EQ(view.current_trunk, 0);
}

TEST_F(Reader, SettingLines) {
  struct Case {
    const char* text;
    int background;
    int mesh;
  };
  // A missing colour part counts as 0. Parts are rounded and cut to their low byte: 1.5, 2.4 and
  // 256.4 become 2, 2 and 256, and 256 leaves 0, hence 0x000202. "mesh world" without a value
  // switches the mesh on, and any nonzero value is stored as 1.
  const Case cases[] = {
      {"set\thaikei\t255\t128", 0x000080FF, 0},
      {"set,bgcolor,1.5,2.4,256.4", 0x000202, 0},
      {"set\tmesh world", 0, 1},
      {"set\tmesh world\t0", 0, 0},
      {"SET\tMESH WORLD\t7", 0, 1},
      {"set", 0, 0},
      {"set\tmesh worlds\t1", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both values are cleared because the lines that match no key must leave them untouched, and a
    // value from an earlier case would hide that.
    view.background_colour = 0;
    view.world_mesh = 0;
    ReadAsFile(c.text);
    EXPECT_EQ(view.background_colour, c.background);
    EXPECT_EQ(view.world_mesh, c.mesh);
  }
}

TEST_F(Reader, SettingLinesCountOnlyAtTheFileTopInLoadModeOne) {
  view.background_colour = 1;
  // The "{" after A adds a level below the file's own, so this setting line is passed over
  // although the load mode would allow it.
  ReadAsFile(TrunkLine("A") + "\r\n{\r\nset\thaikei\t9\r\n}");
  EXPECT_EQ(view.background_colour, 1);
  view.load_mode = 0;
  ReadAsFile("set\thaikei\t9");
  EXPECT_EQ(view.background_colour, 1);
  view.load_mode = 1;
  ReadAsFile("set\thaikei\t9");
  EXPECT_EQ(view.background_colour, 9);
}

TEST_F(Reader, OtherSettingKeys) {
  ReadAsFile(
      "set\teye point\t1\t2\t3\t4\t5\t6\t35\r\nset\tsun amb\t0.5\r\nset\thead spe\t0.25\r\n"
      "set\tshadow_hokui\t10.5\t20.25\r\nset\tshadow_month\t3\t2\t13\t30\r\nset\tlast_light_path\tC:\\l\\a.lit\r\n"
      "set\tmenu_screen_height\r\nset\tshadow_trans\t0.3");
  EXPECT_EQ(view.eye_from_file, 1);
  EXPECT_DOUBLE_EQ(view.file_eye.z, 3);
  EXPECT_DOUBLE_EQ(view.file_look_at.x, 4);
  EXPECT_DOUBLE_EQ(view.file_lens, 35);
  EXPECT_DOUBLE_EQ(view.lights.sun_factors[0], 0.5);
  EXPECT_DOUBLE_EQ(view.lights.head_factors[2], 0.25);
  EXPECT_DOUBLE_EQ(view.shadow.latitude, 10.5);
  EXPECT_DOUBLE_EQ(view.shadow.longitude, 20.25);
  // Days are counted from 0 at January 1: March 2 is 31 + 28 + 1 = 60. The next two columns are
  // hour and minute, so 13 and 30 give 13.5.
  EXPECT_EQ(view.shadow.day, 31 + 28 + 1);
  EXPECT_DOUBLE_EQ(view.shadow.time_of_day, 13.5);
  EXPECT_EQ(view.lights.last_light_path, "C:\\l\\a.lit");
  EXPECT_DOUBLE_EQ(view.menu_screen_height, 1000.0);  // a missing value keeps the current one
  EXPECT_DOUBLE_EQ(view.shadow.translucency, 0.3);
}

// Numbers far outside an integer field's range saturate at its ends; an
// infinite one is refused and the value stays.
TEST_F(Reader, HugeSettingNumbersSaturateOrAreRefused) {
  view.shadow_accuracy = 1;
  view.shadow.on = 1;
  ReadAsFile("set\tshadow_seisai\t3e68\r\nset\tshadow_disp_sw\t1e400");
  EXPECT_EQ(view.shadow_accuracy, INT_MAX);
  EXPECT_EQ(view.shadow.on, 1);
  ReadAsFile("set\tshadow_seisai\t-3e68\r\nset\tshadow_disp_sw\t-1e300");
  EXPECT_EQ(view.shadow_accuracy, INT_MIN);
  EXPECT_EQ(view.shadow.on, INT_MIN);
  ReadAsFile("set\tshadow_seisai\t-inf");
  EXPECT_EQ(view.shadow_accuracy, INT_MIN);

  struct Case {
    const char* text;
    int background;
  };
  // Parts saturate at the ends of a 64-bit range before the low byte is taken. 9.3e18 is past the
  // upper end and leaves 0xFF; 9.2e18 still fits and its low byte is 0; the lower end leaves 0
  // too. The last row fits adding a half and cutting toward zero: -1 becomes 0, and -2 becomes -1,
  // whose low byte is 0xFF.
  const Case colours[] = {
      {"set\thaikei\t1e400\t3e68\t-3e68", 0x00FF00},  // infinite counts as missing: 0
      {"set\thaikei\t9.3e18\t9.2e18\t-9.3e18", 0x0000FF},
      {"set\thaikei\t511.4\t-1\t-2", 0xFF00FF},  // in range the low byte stays
  };
  for (const Case& c : colours) {
    SCOPED_TRACE(c.text);
    ReadAsFile(c.text);
    EXPECT_EQ(view.background_colour, c.background);
  }

  ReadAsFile("set\tshadow_month\t1.2e13\t1e300\t6\t30");  // month 1.2e13 is the 12th of its year
  // 364 is December 31 counted from 0, so the huge day stops at the end of the year.
  EXPECT_EQ(view.shadow.day, 364);
  EXPECT_DOUBLE_EQ(view.shadow.time_of_day, 6.5);
  ReadAsFile("set\tshadow_month\t-1.2e13\t-1e300\t1e400\t30");
  EXPECT_EQ(view.shadow.day, 0);
  ReadAsFile("set\tshadow_month\t14\t3\t0\t0");
  // Month 14 wraps to month 2, so the day is 31 + 2 = 33. Writing the settings gives the wrapped
  // month back, not the 14 that was read.
  EXPECT_EQ(view.shadow.day, 31 + 2);
  std::string written;
  view.WriteSettingLines(&written, "\t");
  EXPECT_NE(written.find("set\tshadow_month\t2\t3\t0\t0\r\n"), std::string::npos);

  // A trunk line's #id and hidden columns likewise.
  ReadAsFile("trunk" + std::string(19, ',') + "1e300,-1e300,,,,,,,,,big");
  ASSERT_NE(Named("big"), nullptr);
  EXPECT_EQ(Named("big")->id, INT_MAX);
  // The sign is turned when the hidden column becomes display, so -1e300 ends at the upper limit.
  EXPECT_EQ(Named("big")->display, INT_MAX);
}

TEST_F(Reader, DupCopiesOnAGrid) {
  // Columns 1 to 3 hold the step and 7 to 9 the counts along each axis. A count includes the
  // original, so 3 by 1 by 1 makes two copies, at x 100 and 200.
  ReadAsFile(TrunkLine("A", 0) + "\r\nbox,0,0,0,,,,,,,,,,10,10,10\r\ndup,100,0,0,0,0,0,3,1,1");
  int copies = 0;
  double xs[2] = {};
  for (int i = 1; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (std::string(trunk->head_record().name) != "A" || i == 1) continue;
    if (copies < 2) xs[copies] = trunk->head_record().position[0];
    ++copies;
    EXPECT_EQ(trunk->item_count(), 2);
  }
  ASSERT_EQ(copies, 2);
  EXPECT_DOUBLE_EQ(xs[0], 100);
  EXPECT_DOUBLE_EQ(xs[1], 200);
  // Without a trunk of its own a "dup" line does nothing.
  const int before = view.trunk_count;
  // Trunk 0 is the root, which counts as having no trunk to copy.
  view.current_trunk = 0;
  std::string line = "dup,100,0,0,0,0,0,3,1,1";
  view.ParseModelLine(line.data(), 1);
  EXPECT_EQ(view.trunk_count, before);
}

// A copy of a trunk with its children keeps the shape of the tree below it:
// each copy hangs under the copy of its own parent.
TEST_F(Reader, CopiesWithChildrenKeepTheSubtreesShape) {
  const std::string tree =
      "trunk,name=A\r\n{\r\ntrunk,name=B\r\n{\r\ntrunk,name=C\r\ntrunk,name=D\r\n}\r\ntrunk,name=E\r\n}\r\n";
  // Placed after six numbers, the twelve commas put the 1 in column 18, which asks for the
  // children to be copied as well. The thirteen after it lead to column 31, where the reference to
  // T stands.
  const std::string with_children = std::string(12, ',') + "1" + std::string(13, ',');
  const std::string popref = "popref,0,0,0,0,0,0" + with_children + "R;;T\r\n";
  struct Case {
    const char* what;
    std::string text;
    const char* parent;  // of every A
  };
  const Case cases[] = {
      {"dup", tree + "dup,100,0,0,0,0,0,3,1,1,,,,,,,,,1", "Root Trunk"},
      {"popref", tree + "pushref,T\r\ntrunk,name=room\r\n{\r\n" + popref + popref + "}", "room"},
  };
  // A trunk and its subtree by name: A(B(C,D),E).
  const auto shape = [](const XTrunk* top) {
    std::string out;
    walk_trunks(
        top,
        [&](const XTrunk* t) {
          // A comma goes before each trunk except the top one and a first child, whose parent has
          // just written "(". The second callback runs once a trunk's children are done and closes
          // the bracket.
          if (t != top && out.back() != '(') out += ",";
          out += t->head_record().name;
          if (t->child_count() > 0) out += "(";
          return true;
        },
        [&](const XTrunk* t) {
          if (t->child_count() > 0) out += ")";
        });
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view.ResetModel();
    ReadAsFile(c.text);
    int copies = 0;
    for (int i = 1; i < view.trunk_count; ++i) {
      const XTrunk* t = view.GetTrunk(i);
      if (std::string(t->head_record().name) != "A") continue;
      ++copies;
      EXPECT_EQ(shape(t), "A(B(C,D),E)");
      // The first A in number order is the original under the root; the parent is checked for the
      // copies.
      if (copies > 1) {
        EXPECT_STREQ(t->parent->head_record().name, c.parent);
      }
    }
    EXPECT_EQ(copies, 3);
    // The root, three sets of five trunks and, for popref, the room: 16 or 17.
    EXPECT_EQ(view.trunk_count, c.parent == std::string("room") ? 1 + 5 * 3 + 1 : 1 + 5 * 3);
  }
}

// Each "atr" row of a trunk is matched by name among the rows before it:
// reading a trunk's rows takes time linear in their number. The first row
// of a name (in any case) takes a repeated one, "#del" erases a row, and a
// row found afterwards is the right one.
TEST(AttributeLines, ReadInTimeLinearInTheRows) {
  const auto measure = [](int rows) {
    std::string text = "trunk,name=A\r\n";
    for (int i = 0; i < rows; ++i) text += "atr\tr" + std::to_string(i) + "\t" + std::to_string(i) + "\t\t[a]\r\n";
    // These lines differ in case from the rows they address. Erasing r5 moves later rows up by
    // one, so r6 is found at 5 and r7 at 6, and the last row at rows - 2. A changed row keeps its
    // first spelling, r9.
    text += "atr\tR5\t#del\t\t[a]\r\natr\tr7\tseven\t\t[a]\r\natr\tR9\tnine\t\t[a]\r\n";
    OwnerWindow owner;
    XView view{owner.handle(), nullptr};
    view.PushBlock(view.root, "");
    // Started after the window and view are built, so their cost does not blur the growth of the
    // reading itself.
    const test_support::CpuStopwatch stopwatch;
    view.ParseModelText(text.c_str());
    const double seconds = stopwatch.seconds();
    const AttributeRows& read = view.GetTrunk(1)->attributes;
    EXPECT_EQ(read.count(), rows - 1);
    EXPECT_EQ(read.Find("r5"), -1);
    EXPECT_EQ(read.Find("R6"), 5);
    EXPECT_EQ(read.at(6).value, "seven");
    EXPECT_EQ(read.at(8).name, "r9");
    EXPECT_EQ(read.at(8).value, "nine");
    const std::string last = "r" + std::to_string(rows - 1);
    EXPECT_EQ(read.Find(last.c_str()), rows - 2);
    EXPECT_EQ(read.at(rows - 2).value, std::to_string(rows - 1));
    return seconds;
  };
  const test_support::GrowthTimes times = test_support::growth_times(measure, 10'000);
  EXPECT_TRUE(times.Linear()) << times;
}

TEST_F(Reader, NotRealSectionsMarkTheirTrunks) {
  ReadAsFile("notreal\r\n" + TrunkLine("T") + "\r\nreal\r\n" + TrunkLine("U"));
  EXPECT_EQ(Named("T")->not_real, 1);
  EXPECT_EQ(Named("U")->not_real, 0);
  view.RemoveNotRealTrunks();
  EXPECT_EQ(Named("T"), nullptr);
  EXPECT_NE(Named("U"), nullptr);
}

TEST_F(Reader, ReadLimitStopsFurtherLines) {
  view.m_xview_read_limit = 2;
  view.ParseModelText((TrunkLine("Z") + "\r\nbox,0\r\nbox,0").c_str());
  EXPECT_FALSE(view.read_limit_cut) << "the limit reached by the last line leaves none unread";
  // The count runs on across reads. Without this reset the limit would already be used up and A's
  // boxes would not be read.
  view.loaded_item_count = 0;
  ReadAsFile(TrunkLine("A") + "\r\nbox,0\r\nbox,0\r\nbox,0\r\nbox,0");
  // The trunk's initial item and the two boxes the limit admits; the other two are left unread,
  // which sets the flag.
  EXPECT_EQ(Named("A")->item_count(), 3);
  EXPECT_TRUE(view.read_limit_cut);
  std::string line = TrunkLine("B");
  EXPECT_EQ(view.ParseModelLine(line.data(), 1), -1);
}

TEST_F(Reader, AttributeAndPoseLines) {
  ReadAsFile("trunk,name=A\r\nbox,name=arm,camera=4\r\nbox,name=leg,camera=4\r\nbox,name=head,camera=4\r\n"
             "atr\tw\t10\t\t[a]\tc\t\t=calc;x\t[A]\r\n"
             "pose3\t0\t1.5\t1\topen\tarm\t1\t2\t3\t4\t5\t6\t[p]\tleg\t0\t0\t0\t0\t0\t0\t[p]\r\n"
             "pose3\t0\t1.5\t1\topen\thead\t0\t0\t0\t0\t0\t0\t[p]\r\n"
             "trunk,name=B,camera=4\r\nbox,name=arm,camera=4\r\npose3\t0\t1\t0\tx\tarm\t0\t0\t0\t0\t0\t0\t[p]\r\n"
             "stage3\t2\t1\tup\t0\t0\t9\t0\t0\t0\t[p]\t3\t0\tdown\t0\t0\t0\t0\t0\t0\t[p]\t");
  XTrunk* a = Named("A");
  ASSERT_EQ(a->attributes.count(), 2);
  EXPECT_EQ(a->attributes.at(0).value, "10");
  // The second pose3 line of A has the same number as the first, so its head entry joins that row:
  // one row with three entries. The atr line above likewise holds two attributes, each closed by
  // its own marker.
  ASSERT_EQ(a->pose_rows.count(), 1);
  EXPECT_EQ(a->pose_rows.at(0).count(), 3);
  EXPECT_DOUBLE_EQ(a->pose_rows.at(0).curve, 1);
  EXPECT_DOUBLE_EQ(a->pose_rows.at(0).entries[0].rotation[2], 6);
  XTrunk* b = Named("B");
  // One row comes from the pose3 line and two from the single stage3 line, which carries a
  // duration, a curve, a name and six numbers for each row.
  ASSERT_EQ(b->pose_rows.count(), 3);
  EXPECT_EQ(b->pose_rows.at(0).kind, kPoseKind);
  EXPECT_EQ(b->pose_rows.at(1).name, "up");
  EXPECT_DOUBLE_EQ(b->pose_rows.at(1).entries[0].position[2], 9);
  EXPECT_DOUBLE_EQ(b->pose_rows.at(2).duration, 3);
}

// Each legacy "pose2" line is a row of its own number, duration and name;
// a line of the same number continues it.
TEST_F(Reader, LegacyPoseLinesCarryTheirRowToTheirEntries) {
  ReadAsFile("trunk,name=A\r\nbox,name=arm,camera=4\r\nbox,name=leg,camera=4\r\n"
             "pose2\t0\t1.5\topen\t[p]arm\t1\t2\t3\t4\t5\t6\t[p]leg\t0\t0\t7\t0\t0\t0\r\n"
             "pose2\t1\t2\tclose\t[p]arm\t0\t0\t8\t0\t0\t0\r\n"
             "pose2\t1\t2\tclose\t[p]leg\t0\t0\t9\t0\t0\t0\r\n");
  XTrunk* a = Named("A");
  ASSERT_EQ(a->pose_rows.count(), 2);
  const PoseRow& open = a->pose_rows.at(0);
  const PoseRow& close = a->pose_rows.at(1);
  EXPECT_EQ(open.name, "open");
  EXPECT_DOUBLE_EQ(open.duration, 1.5);
  EXPECT_EQ(close.name, "close");
  EXPECT_DOUBLE_EQ(close.duration, 2);
  // Open gets both entries from one line, close gets one from each of its two lines. In this form
  // the "[p]" marker stands before an entry's name, not after its numbers.
  ASSERT_EQ(open.count(), 2);
  ASSERT_EQ(close.count(), 2);
  EXPECT_DOUBLE_EQ(open.entries[0].position[2], 3);
  EXPECT_DOUBLE_EQ(open.entries[1].position[2], 7);
  EXPECT_DOUBLE_EQ(close.entries[0].position[2], 8);
  EXPECT_DOUBLE_EQ(close.entries[1].position[2], 9);
  for (const PoseRow* row : {&open, &close})
    for (const PoseEntry& entry : row->entries) EXPECT_EQ(entry.skip, 0) << row->name << " " << entry.name;
}

}  // namespace
