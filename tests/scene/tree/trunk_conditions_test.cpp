/*
 * Checks how a trunk evaluates parsed condition lists and how sum and count formulas total over a
 * trunk and those below it. A list test parses text into a Parsed, puts attribute rows on trunk t
 * and asks MatchConditions for the whole list or MatchCondition for one term. SumAndCount hangs
 * two more trunks under t, gives them rows, and reads totals back through Value. The fake host in
 * the fixture owns what the trunks share: it records the calls made on it and names the row being
 * computed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/rules/condition.h"
#include "scene/tree/formula_contribution.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

// A condition list parsed from an expression, freed with the scope.
struct Parsed {
  // The list has to be initialised before cond_parse fills it. The trunk and item given here
  // become the list's current ones: with t's number and item 7, a term without a selector resolves
  // to item 7.
  explicit Parsed(const std::string& text, int trunk = -1, int item = -1) {
    cond_list_init(&list);
    cond_parse(&list, text.c_str(), 0, static_cast<int>(text.size()), trunk, item, -1);
  }
  ~Parsed() { cond_list_free(&list); }
  CondList list;
};

class TrunkConditions : public ::testing::Test {
 protected:
  SceneFixture s;
  // Declared after s because its initialiser calls s.NewTrunk; members are built in declaration
  // order.
  XTrunk* t = s.NewTrunk("t");
};

TEST_F(TrunkConditions, JoinsApplyLeftToRight) {
  // With a=1, b=0, c=0 the first row works out as (1 or 0) and 0 = 0. If .and. bound tighter it
  // would be 1 or (0 and 0) = 1, so this row and the last one tell the two readings apart.
  Parsed p("a .eq. 1 .or. b .eq. 2 .and. c .eq. 3");
  ASSERT_EQ(p.list.count, 3);
  struct Case {
    const char *a, *b, *c;
    int want;
  };
  const Case cases[] = {
      {"1", "0", "0", 0}, {"0", "2", "3", 1}, {"1", "0", "3", 1}, {"0", "0", "3", 0}, {"1", "2", "0", 0},
  };
  for (const Case& c : cases) {
    // Putting a name again replaces its value, so each case starts from its own three values on
    // the same trunk.
    t->PutAttribute("a", c.a, "", 1);
    t->PutAttribute("b", c.b, "", 1);
    t->PutAttribute("c", c.c, "", 1);
    EXPECT_EQ(t->MatchConditions(&p.list), c.want) << c.a << c.b << c.c;
  }
}

TEST_F(TrunkConditions, SingleConditions) {
  t->PutAttribute("n", "10", "", 1);
  t->PutAttribute("w", "Oak", "", 1);
  struct Case {
    const char* text;
    int want;
  };
  // Numbers compare by value: 10 is greater than 9, though as text it would sort before it, and
  // 1e1 equals 10. Words ignore letter case. A star as the value matches any row that exists, so w
  // passes and the absent x fails; x also fails against 0, so a missing row does not count as
  // zero.
  const Case cases[] = {
      {"n.eq.10", 1},  {"n.ne.10", 0},  {"n.ge.10", 1}, {"n.gt.10", 0}, {"n.le.10", 1}, {"n.lt.10", 0},
      {"n.gt.9", 1},   {"n.lt.11", 1},  {"n.eq.1e1", 1}, {"w.EQ.oak", 1}, {"w=OAK", 1},  {"w.NE.oak", 0},
      {"w.GE.oak", 1}, {"w.GT.oak", 0}, {"w.LE.oal", 1}, {"w.LT.oak", 0}, {"w.GT.ABC", 1}, {"w.eq.*", 1},
      {"x.eq.*", 0},   {"x.eq.0", 0},   {"#name.EQ.T", 1}, {"#id.eq.0", 1}, {"*.eq.1", 1},
  };
  for (const Case& c : cases) {
    Parsed p(c.text);
    EXPECT_EQ(t->MatchConditions(&p.list), c.want) << c.text;
  }
  Parsed top("#top");
  EXPECT_EQ(s.root->MatchConditions(&top.list), 1);
  EXPECT_EQ(t->MatchConditions(&top.list), 0);
}

TEST_F(TrunkConditions, EmptyNamesAndIndicesFollowTheCurrentTrunk) {
  // An empty text leaves no term to test, so the list's current trunk decides: t matches and the
  // root does not.
  Parsed empty("", t->number, 0);
  EXPECT_EQ(t->MatchConditions(&empty.list), 1);
  EXPECT_EQ(s.root->MatchConditions(&empty.list), 0);
  // Indices beyond either end of the list give the same answer as the empty list instead of
  // reading a term.
  EXPECT_EQ(t->MatchCondition(&empty.list, 5), 1);
  EXPECT_EQ(t->MatchCondition(&empty.list, -1), 1);
  CondList none;
  cond_list_init(&none);
  // Nothing is parsed here, so trunk_id alone decides: t's own number matches and 99 does not.
  none.trunk_id = t->number;
  EXPECT_EQ(t->MatchConditions(&none), 1);
  none.trunk_id = 99;
  EXPECT_EQ(t->MatchConditions(&none), 0);
}

TEST_F(TrunkConditions, ItemSelectors) {
  SceneFixture::AddItem(t, "door");
  SceneFixture::AddItem(t, "Knob");
  struct Case {
    const char* text;
    int current_trunk;
    int want;
  };
  // Item 0 is the trunk's head, so door is 1 and Knob is 2, found whatever the letter case. An
  // unknown name gives -1 and a star -3. Without a selector the current item, 7, comes back
  // unchecked against the item count, but only if the current trunk is t; otherwise the head's 0.
  const Case cases[] = {
      {"a.eq.1(TRUNK)", -1, 0}, {"a.eq.1(*)", -1, -3}, {"a.eq.1(knob)", -1, 2},
      {"a.eq.1(none)", -1, -1}, {"a.eq.1", t->number, 7}, {"a.eq.1", 99, 0},
  };
  for (const Case& c : cases) {
    Parsed p(c.text, c.current_trunk, 7);
    EXPECT_EQ(t->ResolveItemSelector(&p.list), c.want) << c.text;
  }
}

TEST_F(TrunkConditions, LongExpressionsAndLongValues) {
  // 3,000 terms: "n.eq.1" then "n.ne.1", alternately joined by and / or;
  // left to right the last term decides.
  std::string text = "n.eq.1";
  for (int i = 1; i < 3000; ++i) text += std::string(i % 2 == 1 ? ".and." : ".or.") + (i % 2 == 1 ? "n.ne.1" : "n.eq.1");
  Parsed p(text);
  ASSERT_EQ(p.list.count, 3000);
  // The list keeps room for at least two entries beyond count.
  EXPECT_GE(p.list.capacity, p.list.count + 2);
  for (int i = 1; i < 3000; ++i) {
    // joins[i] is the join in front of term i: 1 for and, 0 for or.
    ASSERT_EQ(p.list.joins[i], i % 2) << i;
    ASSERT_STREQ(p.list.values[i], "1");
  }
  t->PutAttribute("n", "1", "", 1);
  EXPECT_EQ(t->MatchConditions(&p.list), 0);
  // Term 2998 is "n.eq.1" and term 2999 is "n.ne.1", so with n at 1 the two differ.
  EXPECT_EQ(t->MatchCondition(&p.list, 2998), 1);
  EXPECT_EQ(t->MatchCondition(&p.list, 2999), 0);
  Parsed ends_on_or(text + ".or.n.eq.1");
  EXPECT_EQ(t->MatchConditions(&ends_on_or.list), 1);

  // A condition sees a value's first 2,399 bytes.
  t->PutAttribute("w", (std::string(2399, 'x') + "y").c_str(), "", 1);
  // The row holds 2,400 bytes but is compared as 2,399 x's, so the shorter literal matches. The
  // second term must hold too, which means a value of letters equals 0 under a numeric .eq.
  Parsed head("w.EQ." + std::string(2399, 'x') + ".and.w.eq.0");
  EXPECT_EQ(t->MatchConditions(&head.list), 1);
  // The full stored text fails, since its final y lies past the cut.
  Parsed whole("w.EQ." + std::string(2399, 'x') + "y");
  EXPECT_EQ(t->MatchConditions(&whole.list), 0);
}

// root -> t (cost 5, kind door) -> u (cost 7), v (cost 2.5, kind door)
class SumAndCount : public TrunkConditions {
 protected:
  SumAndCount() {
    u->SetParent(t);
    v->SetParent(t);
    t->PutAttribute("cost", "5", "", 1);
    u->PutAttribute("cost", "7", "", 1);
    v->PutAttribute("cost", "2.5", "", 1);
    t->PutAttribute("kind", "door", "", 1);
    v->PutAttribute("kind", "DOOR", "", 1);
  }
  // Stores the formula beside the placeholder value "old" and reads the row back. A formula that
  // is not a sum or count leaves "old" standing, which shows that no total was made.
  std::string Value(XTrunk* trunk, const char* formula) {
    trunk->PutAttribute("total", "old", formula, 1);
    char buffer[64];
    trunk->GetAttribute("total", buffer, sizeof buffer);
    return buffer;
  }
  XTrunk* u = s.NewTrunk("u");
  XTrunk* v = s.NewTrunk("v");
};

TEST_F(SumAndCount, SharesOverTheScope) {
  EXPECT_EQ(is_sum_or_count_formula("=SUM;"), 1);
  EXPECT_EQ(is_sum_or_count_formula("=count;x"), 1);
  EXPECT_EQ(is_sum_or_count_formula("=sum"), 0);
  EXPECT_EQ(is_sum_or_count_formula("=calc;area"), 0);
  EXPECT_EQ(is_sum_or_count_formula(nullptr), 0);

  // A contribution is one trunk's share only: the root has no cost row and gives 0, u gives its
  // own 7. A formula without the leading = gives 0, as does an unknown function.
  EXPECT_EQ(s.root->FormulaContribution("=sum;;cost"), 0);
  EXPECT_EQ(u->FormulaContribution("sum;;cost"), 0);
  EXPECT_EQ(u->FormulaContribution("=sum;;cost"), 7);
  EXPECT_EQ(u->FormulaContribution("=sum;;"), 0);
  EXPECT_EQ(u->FormulaContribution("=sum;;none"), 0);
  EXPECT_EQ(u->FormulaContribution("=;;cost"), 1);
  EXPECT_EQ(u->FormulaContribution("=count;;kind"), 0);
  EXPECT_EQ(u->FormulaContribution("=count;;#layer"), 1);
  EXPECT_EQ(u->FormulaContribution("=avg;;cost"), 0);

  // "total" rows are counted as attributes too once they exist.
  EXPECT_EQ(Value(t, "=sum;;cost;;1"), "14.5");
  // The fields are function, condition, attribute, starting trunk and decimals. Here t and v pass
  // the door condition, so 5 + 2.5 is written with two decimals.
  EXPECT_EQ(Value(t, "=sum;kind.EQ.door;cost;;2"), "7.50");
  EXPECT_EQ(Value(t, "=count;;kind;;0"), "2");
  EXPECT_EQ(Value(t, "=count;;;;0"), "3");
  EXPECT_EQ(Value(s.root, "=sum;;cost;#name.EQ.u;"), "7");
  // A selector that finds no trunk falls back to the one holding the formula, so the root totals 5
  // + 7 + 2.5.
  EXPECT_EQ(Value(s.root, "=sum;;cost;#name.EQ.nobody;"), "14.5");
  EXPECT_EQ(Value(t, "keep;;cost"), "old");
  EXPECT_EQ(t->ResolveFormulaTrunk("=sum;;cost;#name.EQ.v"), v);
  EXPECT_EQ(t->ResolveFormulaTrunk("=sum;;cost"), t);
}

TEST_F(SumAndCount, AnEvaluationTotalsARowOnceHoweverManyTermsNameIt) {
  t->PutAttribute("total", "", "=sum;;cost;;1", 1);
  const auto totals = [&] {
    // rfind with position 0 is a prefix test, so whatever follows the name in the recorded call is
    // ignored.
    return std::count_if(s.host.calls.begin(), s.host.calls.end(),
                         [](const std::string& call) { return call.rfind("EvaluateAttributeCalc total", 0) == 0; });
  };
  Parsed p("total.gt.14.and.total.lt.15.and.TOTAL.eq.14.5.or.cost.eq.1");
  // Drops the calls recorded during setup, so that only this evaluation is counted.
  s.host.calls.clear();
  EXPECT_EQ(t->MatchConditions(&p.list), 1);
  EXPECT_EQ(totals(), 2) << "once for each spelling";
  s.host.calls.clear();
  // A new evaluation totals the row again: totals are shared between the terms of one evaluation,
  // not kept for the next.
  EXPECT_EQ(t->MatchCondition(&p.list, 1), 1);
  EXPECT_EQ(totals(), 1);
}

TEST_F(SumAndCount, TheRowBeingTotalledGivesNothingToItself) {
  // Trunk and name together mark the row being computed, and the name is compared without regard
  // to case. Only when both fit is the share 0, which keeps a total from feeding on itself.
  s.host.computing_trunk = u;
  s.host.computing_name = "Cost";
  EXPECT_EQ(u->FormulaContribution("=sum;;cost"), 0);
  EXPECT_EQ(u->FormulaContribution("=count;;COST"), 0);
  EXPECT_EQ(v->FormulaContribution("=sum;;cost"), 2.5) << "another trunk's row of that name";
  EXPECT_EQ(u->FormulaContribution("=count;;"), 1) << "a count of every trunk reads no row";
  s.host.computing_name = "price";
  EXPECT_EQ(u->FormulaContribution("=sum;;cost"), 7);
}

}  // namespace
