#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/text/decimal_parse.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "platform/window/message_queue.h"
#include "scene/tree/formula_fields.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/attributes/attribute_tree.h"

namespace {

using xview_test::AttributeTree;

TEST(AttributeCalc, SumAddsTheDescendantsValues) {
  AttributeTree t;
  XTrunk* shelf = t.Add("shelf");
  shelf->PutAttribute("total", "0", "=sum;;price", 1);
  XTrunk* a = t.Add("a", shelf);
  XTrunk* b = t.Add("b", shelf);
  a->PutAttribute("price", "10", "", 1);
  b->PutAttribute("price", "20", "", 1);
  t.Add("c", b)->PutAttribute("price", "30", "", 1);
  EXPECT_EQ(AttributeTree::Value(shelf, "total"), "60");
  shelf->PutAttribute("price", "5", "", 1);
  EXPECT_EQ(AttributeTree::Value(shelf, "total"), "65") << "the trunk itself contributes";
  shelf->PutAttribute("total", "0", "=sum;;price;;2", 0);
  EXPECT_EQ(AttributeTree::Value(shelf, "total"), "65.00");
}

TEST(AttributeCalc, CountCountsTrunkAndDescendantsHavingTheAttribute) {
  AttributeTree t;
  XTrunk* room = t.Add("room");
  room->PutAttribute("n", "", "=COUNT;;kind", 1);
  room->PutAttribute("kind", "room", "", 1);
  XTrunk* desk = t.Add("desk", room);
  desk->PutAttribute("kind", "desk", "", 1);
  t.Add("plain", desk);
  t.Add("chair", desk)->PutAttribute("kind", "chair", "", 1);
  t.Add("outside")->PutAttribute("kind", "x", "", 1);
  EXPECT_EQ(AttributeTree::Value(room, "n"), "3");
  room->PutAttribute("all", "", "=count;;", 1);
  EXPECT_EQ(AttributeTree::Value(room, "all"), "4") << "an empty name counts every trunk";
}

TEST(AttributeCalc, OtherFormulasKeepTheValue) {
  AttributeTree t;
  XTrunk* x = t.Add("x");
  EXPECT_EQ(t.view.EvaluateAttributeCalc("7", x, "a", "=calc;volume"), "7");
  EXPECT_EQ(t.view.EvaluateAttributeCalc("7", x, "a", "sum;;a"), "7");
  EXPECT_EQ(t.view.EvaluateAttributeCalc("7", nullptr, "a", "=sum;;a"), "7");
}

const std::string kLoopCaption = platform::utf8_to_cp932("プログラムで処理不可能な設定が発生");
const std::string kLoopText = platform::utf8_to_cp932("このデータで計算（count,sum）の永久ループが発生しました。");

// The loop message waits for the action that met the loop to end.
void EndAction() { platform::pump_messages(); }

TEST(AttributeCalc, FormulasReadingEachOtherWarnOnceAndKeepStoredValues) {
  AttributeTree t;
  XTrunk* x = t.Add("x");
  x->PutAttribute("a", "11", "=sum;;b", 1);
  x->PutAttribute("b", "22", "=sum;;a", 1);
  test_support::ScriptedPrompter script;
  // a totals b, whose own total reads a while a is being computed.
  EXPECT_EQ(AttributeTree::Value(x, "a"), "11");
  EXPECT_TRUE(script.seen().empty()) << "not while the action runs";
  script.expect(kLoopCaption, kLoopText, platform::kIdOk);
  EndAction();
  EXPECT_EQ(script.seen().size(), 1u);
  EXPECT_TRUE(t.view.calc_read.open.empty());
  EXPECT_TRUE(t.view.calc_read.done.empty()) << "a read forgets its rows when it ends";
  EXPECT_TRUE(t.view.calc_read.below.empty());
  EXPECT_EQ(AttributeTree::Stored(x, "b"), "22") << "a row of a loop is never written";
}

TEST(AttributeCalc, TwoTrunksReadingEachOtherWarnOncePerAction) {
  AttributeTree t;
  XTrunk* p = t.Add("P");
  XTrunk* c = t.Add("C", p);
  p->PutAttribute("a", "5", "=sum;;b", 1);
  // c's total is taken over P's subtree, which holds c itself.
  c->PutAttribute("b", "3", "=sum;;a;#name.eq.P", 1);
  test_support::ScriptedPrompter script;
  EXPECT_EQ(AttributeTree::Value(p, "a"), "5");
  EXPECT_EQ(AttributeTree::Value(c, "b"), "3");
  script.expect(kLoopCaption, "", platform::kIdOk);
  EndAction();
  EXPECT_EQ(AttributeTree::Value(c, "b"), "3");
  script.expect(kLoopCaption, "", platform::kIdOk);
  EndAction();
  EndAction();
  EXPECT_EQ(script.seen().size(), 2u);
}

// A row whose scope is an ancestor that sums it: the ancestor's total
// reads the row, whose total reads the ancestor again.
TEST(AttributeCalc, LoopThroughAnAncestorWarnsOncePerSelection) {
  AttributeTree t;
  XTrunk* p = t.Add("P");
  XTrunk* c = t.Add("C", p);
  t.Add("L", c)->PutAttribute("w", "10", "", 1);
  p->PutAttribute("w", "0", "=sum;;w", 1);
  c->PutAttribute("w", "0", "=sum;;w;#name.eq.P", 1);
  test_support::ScriptedPrompter script;
  // Both keep their stored 0: totalled, each would add the other's again at every read.
  EXPECT_EQ(AttributeTree::Value(p, "w"), "0");
  EXPECT_EQ(AttributeTree::Stored(c, "w"), "0");
  t.view.SelectTrunk(p->number, 0, 0);
  char** names = nullptr;
  char** values = nullptr;
  char** formulas = nullptr;
  const int count = p->GetAttributeTable(&names, &values, &formulas);
  XTrunk::FreeAttributeTable(names, values, formulas, count);
  script.expect(kLoopCaption, kLoopText, platform::kIdOk);
  EndAction();
  EXPECT_EQ(script.seen().size(), 1u);
  script.expect(kLoopCaption, kLoopText, platform::kIdOk);
  t.view.SelectTrunk(c->number, 0, 0);
  EndAction();
  EXPECT_EQ(script.seen().size(), 2u);
}

TEST(AttributeCalc, RowReadingItselfGivesNothingToItsTotal) {
  // Through its sum, its condition and its scope.
  for (const char* formula : {"=sum;;a", "=sum;a.gt.0;a", "=sum;;a;a.gt.100", "=SUM;;A"}) {
    SCOPED_TRACE(formula);
    AttributeTree t;
    XTrunk* x = t.Add("x");
    x->PutAttribute("a", "4", formula, 1);
    t.Add("y", x)->PutAttribute("a", "3", "", 1);
    test_support::ScriptedPrompter script;  // any prompt fails the test
    EXPECT_EQ(AttributeTree::Value(x, "a"), "3");
    EXPECT_EQ(AttributeTree::Value(x, "a"), "3");
    EndAction();
  }
  AttributeTree t;
  XTrunk* room = t.Add("room");
  room->PutAttribute("n", "", "=count;;n", 1);
  t.Add("desk", room)->PutAttribute("n", "1", "", 1);
  t.Add("chair", room)->PutAttribute("n", "1", "", 1);
  EXPECT_EQ(AttributeTree::Value(room, "n"), "2") << "a count row does not count itself";
}

// A group whose cost is the subtotal of its two parts, selected and saved
// as a user would.
TEST(AttributeCalc, GroupSubtotalHoldsStillAndIsSaved) {
  test_support::TempDir folder;
  const std::filesystem::path model = folder.write(
      "group.fig",
      "trunk,name=group\r\natr\tcost\t0\t=sum;;cost\t[a]\r\n{\r\ntrunk,name=a\r\natr\tcost\t100\t\t[a]\r\n"
      "trunk,name=b\r\natr\tcost\t200\t\t[a]\r\n}\r\n");
  AttributeTree t;
  test_support::ScriptedPrompter script;
  ASSERT_EQ(t.view.OpenModelFile(model.string().c_str(), 1), 1);
  XTrunk* group = nullptr;
  for (int i = 0; i < t.view.trunk_count; ++i)
    if (std::string(t.view.GetTrunk(i)->head_record().name) == "group") group = t.view.GetTrunk(i);
  ASSERT_NE(group, nullptr);
  for (int read = 0; read < 3; ++read) EXPECT_EQ(AttributeTree::Value(group, "cost"), "300") << read;
  for (int selection = 0; selection < 3; ++selection) {
    t.view.SelectTrunk(group->number, 0, 0);
    t.view.SelectTrunk(-1, 0, 0);
  }
  EndAction();
  t.view.SetRootModified();
  const std::filesystem::path saved = folder.path() / "saved.fig";
  ASSERT_EQ(t.view.SaveModel(saved.string().c_str(), 1), 1);
  const std::string text = platform::read_file(saved).value_or("");
  EXPECT_NE(text.find("cost\t300\t=sum;;cost\t"), std::string::npos) << text;
}

// Chains of trunks in which every level totals the level below it: each
// row is totalled once per read, and each trunk's share taken twice (as a
// scope and as a descendant), with no loop met.
TEST(AttributeCalc, ChainOfSubtotalsIsTotalledOnceALevel) {
  for (const int depth : {7, 26}) {
    SCOPED_TRACE(depth);
    AttributeTree t;
    XTrunk* top = nullptr;
    XTrunk* level = nullptr;
    for (int i = 0; i < depth; ++i) {
      level = t.Add(("level" + std::to_string(i)).c_str(), level);
      level->PutAttribute("w", "0", "=sum;;w", 1);
      if (top == nullptr) top = level;
    }
    t.Add("leaf", level)->PutAttribute("w", "1", "", 1);
    test_support::ScriptedPrompter script;  // any prompt fails the test
    const XView::CalcCounts before = t.view.calc_counts;
    // Each level counts every row below it, so the totals double level by level.
    EXPECT_EQ(AttributeTree::Value(top, "w"), std::to_string(1L << (depth - 1)));
    EXPECT_EQ(t.view.calc_counts.totals - before.totals, static_cast<std::uint64_t>(depth));
    EXPECT_EQ(t.view.calc_counts.shares - before.shares, static_cast<std::uint64_t>(2 * depth));
    EXPECT_EQ(AttributeTree::Value(level, "w"), "1");
    EXPECT_EQ(AttributeTree::Value(top, "w"), std::to_string(1L << (depth - 1)));
    EndAction();
  }
}

// A building of two floors of one room each, every level summing cost.
TEST(AttributeCalc, NestedSubtotalsMeetNoLoop) {
  AttributeTree t;
  XTrunk* building = t.Add("building");
  building->PutAttribute("cost", "0", "=sum;;cost", 1);
  XTrunk* floors[2] = {t.Add("f1", building), t.Add("f2", building)};
  for (int i = 0; i < 2; ++i) {
    floors[i]->PutAttribute("cost", "0", "=sum;;cost", 1);
    t.Add("room", floors[i])->PutAttribute("cost", i == 0 ? "100" : "200", "", 1);
  }
  test_support::ScriptedPrompter script;  // any prompt fails the test
  for (int read = 0; read < 2; ++read) {
    t.view.SelectTrunk(building->number, 0, 0);
    EXPECT_EQ(AttributeTree::Value(floors[0], "cost"), "100");
    EXPECT_EQ(AttributeTree::Value(floors[1], "cost"), "200");
    // The floors' subtotals and the rooms both count.
    EXPECT_EQ(AttributeTree::Value(building, "cost"), "600");
    EndAction();
  }
}

// Leaves too large to add up: the group keeps its stored value, and one
// message a action names the trunk and the row.
TEST(AttributeCalc, TotalsPastTheNumbersKeepTheStoredValueAndAreTold) {
  AttributeTree t;
  XTrunk* group = t.Add("group");
  group->PutAttribute("total", "200", "=sum;;cost", 1);
  XTrunk* a = t.Add("a", group);
  t.Add("b", group)->PutAttribute("cost", "1e308", "", 1);
  a->PutAttribute("cost", "1e308", "", 1);
  test_support::ScriptedPrompter script;
  for (int read = 0; read < 2; ++read) EXPECT_EQ(AttributeTree::Value(group, "total"), "200");
  script.expect(kLoopCaption, platform::utf8_to_cp932("\nトランク「group」の「total」"),
                platform::kIdOk);
  EndAction();
  EXPECT_EQ(script.seen().size(), 1u);
  EXPECT_EQ(AttributeTree::Value(group, "total"), "200");
  script.expect(kLoopCaption, "", platform::kIdOk);
  EndAction();
  a->PutAttribute("cost", "-1e308", "", 1);
  EXPECT_EQ(AttributeTree::Value(group, "total"), "0");
  EndAction();
  EXPECT_EQ(script.seen().size(), 2u);
}

// Trunks l0 to l(depth - 1), each inside the one before, each with the row
// w = 1 summing w below it; the deepest's w is a plain 1 when asked.
std::string ChainModel(int depth, bool plain_bottom) {
  std::string text;
  for (int i = 0; i < depth; ++i) {
    const bool plain = plain_bottom && i == depth - 1;
    text += "trunk,name=l" + std::to_string(i) + "\r\natr\tw\t1\t" + (plain ? "" : "=sum;;w") + "\t[a]\r\n";
    if (i + 1 < depth) text += "{\r\n";
  }
  for (int i = 1; i < depth; ++i) text += "}\r\n";
  return text;
}

// The value of the first "w" row of a saved model: the top trunk's.
std::string FirstSavedW(const std::filesystem::path& file) {
  const std::string text = platform::read_file(file).value_or("");
  const std::size_t at = text.find("atr\tw\t");
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at + 6;
  return text.substr(from, text.find('\t', from) - from);
}

// Chains far deeper than rows are totalled inside one another on the call
// stack: every read and every save gives the top the same total, each row
// is totalled once a read in time linear in the depth, and no loop is told.
TEST(AttributeCalc, DeepChainsOfSubtotalsHoldStillThroughReadsAndSaves) {
  struct Case {
    int depth;
    bool plain_bottom;
    std::string top;
  };
  // Each level above the plain 1 counts every row below it, as the rows'
  // texts read: about 2^598 at the top (numbers past 15 digits are written
  // rounded).
  double level = 1;
  for (int i = 0; i < 598; ++i) level += text_to_double(format_decimals(99, level));
  const std::string doubled = format_decimals(99, level);
  ASSERT_NEAR(level / std::ldexp(1.0, 598), 1, 1e-12);
  for (const Case& c : {Case{600, false, "0"}, Case{5000, false, "0"}, Case{600, true, doubled}}) {
    SCOPED_TRACE(c.depth);
    test_support::TempDir folder;
    const std::filesystem::path model = folder.write("chain.fig", ChainModel(c.depth, c.plain_bottom));
    const std::uint64_t sum_rows = static_cast<std::uint64_t>(c.plain_bottom ? c.depth - 1 : c.depth);
    for (int run = 0; run < 2; ++run) {
      AttributeTree t;
      test_support::ScriptedPrompter script;  // any prompt fails the test
      ASSERT_EQ(t.view.OpenModelFile(model.string().c_str(), 1), 1);
      XTrunk* top = t.view.GetTrunk(1);
      ASSERT_STREQ(top->head_record().name, "l0");
      for (int selection = 0; selection < 2; ++selection) {
        t.view.SelectTrunk(top->number, 0, 0);
        EndAction();
        const XView::CalcCounts before = t.view.calc_counts;
        EXPECT_EQ(AttributeTree::Value(top, "w"), c.top);
        EXPECT_EQ(t.view.calc_counts.totals - before.totals, sum_rows);
        EXPECT_LE(t.view.calc_counts.shares - before.shares, 4 * sum_rows);
        EXPECT_TRUE(t.view.calc_read.open.empty());
        EndAction();
      }
      t.view.SetRootModified();
      ASSERT_EQ(t.view.SaveModel(model.string().c_str(), 1), 1);
      EndAction();
      EXPECT_EQ(FirstSavedW(model), c.top) << "run " << run;
    }
  }
}

// A loop through a chain deeper than the call stack's share: the deepest
// row totals the top's subtree, which holds the rows waiting on it. Every
// row of the chain is in the loop; z, beside it, only reads it.
TEST(AttributeCalc, LoopThroughADeepChainWarnsOncePerActionAndKeepsItsValues) {
  AttributeTree t;
  XTrunk* top = nullptr;
  XTrunk* level = nullptr;
  for (int i = 0; i < 200; ++i) {
    level = t.Add(("l" + std::to_string(i)).c_str(), level);
    level->PutAttribute("w", "0", i == 199 ? "=sum;;w;#name.eq.l0" : "=sum;;w", 1);
    if (top == nullptr) top = level;
  }
  t.Add("leaf", level)->PutAttribute("w", "1", "", 1);
  top->PutAttribute("z", "0", "=sum;;w", 1);
  test_support::ScriptedPrompter script;
  for (XTrunk* read : {top, level}) {
    AttributeTree::Value(read, "w");
    AttributeTree::Value(read, "w");
    EXPECT_EQ(AttributeTree::Value(top, "z"), "1");
    EXPECT_TRUE(t.view.calc_read.open.empty());
    EXPECT_FALSE(t.view.calc_read.deferred.has_value());
    script.expect(kLoopCaption, kLoopText, platform::kIdOk);
    EndAction();
  }
  EXPECT_EQ(script.seen().size(), 2u);
  std::string written;
  for (XTrunk* l = top; l->child_count() > 0; l = l->child(0))
    if (AttributeTree::Stored(l, "w") != "0") written += std::string(l->head_record().name) + ' ';
  EXPECT_EQ(written, "") << "rows of the loop written";
}

// r reads a (in its condition), which reads r; then r reads v, which reads
// the a already totalled: all three are one loop, whichever is read first.
TEST(AttributeCalc, EveryRowOfALoopKeepsItsStoredValueWhicheverIsReadFirst) {
  for (const char* first : {"r", "a", "v"}) {
    SCOPED_TRACE(first);
    AttributeTree t;
    XTrunk* x = t.Add("x");
    x->PutAttribute("r", "0", "=sum;a.gt.0;v", 1);
    x->PutAttribute("a", "5", "=sum;;r", 1);
    x->PutAttribute("v", "0", "=sum;;a", 1);
    XTrunk* y = t.Add("y", x);
    y->PutAttribute("r", "3", "", 1);
    y->PutAttribute("a", "1", "", 1);
    y->PutAttribute("v", "2", "", 1);
    test_support::ScriptedPrompter script;
    for (int read = 0; read < 2; ++read) {
      AttributeTree::Value(x, first);
      script.expect(kLoopCaption, kLoopText, platform::kIdOk);
      EndAction();
    }
    EXPECT_EQ(AttributeTree::Stored(x, "r"), "0");
    EXPECT_EQ(AttributeTree::Stored(x, "a"), "5");
    EXPECT_EQ(AttributeTree::Stored(x, "v"), "0");
  }
}

TEST(AttributeCalc, DecimalsAreTheFifthField) {
  struct Case {
    const char* formula;
    int decimals;
  };
  for (const Case& c : {Case{"=sum;;price", 99}, Case{"=sum;;price;;2", 2}, Case{"=sum;;price;;", 99},
                        Case{"x=count;c;n;s;0;9", 0}, Case{nullptr, 99}})
    EXPECT_EQ(XView::FormulaDecimals(c.formula), c.decimals) << (c.formula ? c.formula : "null");
}

}  // namespace
