#include <gtest/gtest.h>

#include <string>

#include "platform/text_codec.h"
#include "tests/support/scripted_prompter.h"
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

TEST(AttributeCalc, FormulasReadingEachOtherWarnOnceAndKeepStoredValues) {
  AttributeTree t;
  XTrunk* x = t.Add("x");
  x->PutAttribute("a", "11", "=sum;;b", 1);
  x->PutAttribute("b", "22", "=sum;;a", 1);
  {
    test_support::ScriptedPrompter script;
    script.expect(platform::utf8_to_cp932("プログラムで処理不可能な設定が発生"),
                  platform::utf8_to_cp932("このデータで計算（count,sum）の永久ループが発生しました。"), platform::kIdOk);
    // a totals b, whose own total reads a while a is being computed.
    EXPECT_EQ(AttributeTree::Value(x, "a"), "11");
  }
  EXPECT_TRUE(t.view.calc_guard_stack.empty());
  EXPECT_EQ(t.view.calc_guard_trunk, nullptr) << "an empty guard forgets the last pair";
  EXPECT_EQ(x->attributes.at(x->attributes.Find("b")).value, "11");
}

TEST(AttributeCalc, TwoTrunksReadingEachOtherWarnOncePerRead) {
  AttributeTree t;
  XTrunk* p = t.Add("P");
  XTrunk* c = t.Add("C", p);
  p->PutAttribute("a", "5", "=sum;;b", 1);
  // c's total is taken over P's subtree, which holds c itself.
  c->PutAttribute("b", "3", "=sum;;a;#name.eq.P", 1);
  test_support::ScriptedPrompter script;
  const std::string caption = platform::utf8_to_cp932("プログラムで処理不可能な設定が発生");
  script.expect(caption, "", platform::kIdOk);
  EXPECT_EQ(AttributeTree::Value(p, "a"), "5");
  script.expect(caption, "", platform::kIdOk);
  EXPECT_EQ(AttributeTree::Value(c, "b"), "5");
  EXPECT_EQ(script.seen().size(), 2u);
}

TEST(AttributeCalc, FormulaReadingItselfTakesTheStoredValueSilently) {
  AttributeTree t;
  XTrunk* x = t.Add("x");
  x->PutAttribute("a", "4", "=sum;;a", 1);
  t.Add("y", x)->PutAttribute("a", "3", "", 1);
  test_support::ScriptedPrompter script;  // any prompt fails the test
  EXPECT_EQ(AttributeTree::Value(x, "a"), "7");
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
