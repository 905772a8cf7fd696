/*
 * Tests attribute rows whose value is computed from a formula such as "=calc;area;2;cm;;A(EQ)box":
 * quantity, decimals, unit, face numbers and conditions on an item's properties. The fixture
 * builds a cube of known size, and many cases send one formula through PutAttribute and
 * UpdateComputedAttributes and read the value back. The parser and the evaluator of conditions are
 * also called directly, to check operators, limits and how often a property is asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/tree/area_attribute.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

// A 1000 mm cube item whose six faces go through the face adder, its
// property row A answering "box".
class ComputedAttributes : public ::testing::Test {
 protected:
  ComputedAttributes() {
    box = SceneFixture::AddItem(t, "box1");
    const double e = 1000;
    // Corners run counterclockwise seen from outside, so by the right-hand rule each normal points
    // out of the cube; keep that order when changing a face.
    const ScenePoint faces[6][4] = {
        {{0, 0, 0}, {0, e, 0}, {e, e, 0}, {e, 0, 0}},  // bottom
        {{0, 0, e}, {e, 0, e}, {e, e, e}, {0, e, e}},  // top
        {{0, 0, 0}, {0, 0, e}, {0, e, e}, {0, e, 0}},  // left
        {{e, 0, 0}, {e, e, 0}, {e, e, e}, {e, 0, e}},  // right
        {{0, 0, 0}, {e, 0, 0}, {e, 0, e}, {0, 0, e}},  // front
        {{0, e, 0}, {0, e, e}, {e, e, e}, {e, e, 0}},  // back
    };
    const int numbers[6] = {1000, 2000, 3000, 4000, 5000, 6000};
    for (int f = 0; f < 6; ++f) box->AddFace(faces[f], 4, nullptr, nullptr, nullptr, numbers[f]);
    // Properties are keyed by item and row; a condition's letter names the row, A being 0 and V
    // 21.
    s.host.property_texts[{box, 0}] = "box";
    s.host.property_texts[{box, 21}] = "1";
  }

  // Recalculates a single row that holds "kept". Getting "kept" back therefore means the formula
  // was refused, while "0" or "0.00" means it was accepted and nothing matched.
  std::string Computed(const char* formula) {
    t->ClearAttributes();
    t->PutAttribute("x", "kept", formula, 1);
    t->UpdateComputedAttributes();
    return t->attributes.at(0).value;
  }

  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  XLeaves* box = nullptr;
};

TEST_F(ComputedAttributes, AreaByUnitRangeAndConditions) {
  ASSERT_EQ(box->face_count(), 6);
  // Six faces of 1,000,000 mm2 make 60,000 cm2 or 6 m2, and metres apply when no unit is given.
  // "1000-1999" is a range holding one face; "2000.5000" lists two numbers, where a range would
  // take four faces. A failed "and" settles the answer: box and ball or box gives 0.00, though
  // plain left-to-right evaluation would end true.
  const std::pair<const char*, const char*> cases[] = {
      {"=calc;area;2;cm;;A(EQ)box", "60000.00"},
      {"=CALC ; Area ;2;\"CM\";;A(EQ)box", "60000.00"},
      {"=calc;area;;mm", "6000000"},
      {"=calc;area;;m", "6"},
      {"=calc;area;;", "6"},
      {"=calc;area;;km", "0.000006"},
      {"=calc;area;0;mm;1000-1999", "1000000"},
      {"=calc;area;0;mm;2000.5000", "2000000"},
      {"=calc;area;2;cm;;A(EQ)ball", "0.00"},
      {"=calc;area;2;cm;;A(EQ)box:and)A(EQ)ball:or)A(EQ)box", "0.00"},
      {"=calc;area;2;cm;;A(EQ)box:or)A(EQ)ball", "60000.00"},
      {"=calc;area;2;cm;;A(EQ)ball:or)A(EQ)box", "60000.00"},
      {"=calc;area;2;cm;;A(EQ)box:and)V(eq)1", "60000.00"},
      {"=calc;area;2;cm;;A(EQ)box:and)V(eq)2", "0.00"},
      {"=calc;area;2;cm;;A(EQ)box:AND)21(eq)1.0", "60000.00"},
      {"=calc;area;2;cm;;A(XX)box", "0.00"},
      {"=calc;area;2;cm;;A(EQ)", "60000.00"},  // an empty value drops the condition
      {"=calc;areas;2", "kept"},
      {"=sum;;cost", "kept"},
  };
  for (const auto& [formula, want] : cases) EXPECT_EQ(Computed(formula), want) << formula;
}

TEST_F(ComputedAttributes, AreaOperators) {
  struct Case {
    const char* op;
    const char* p;
    const char* v;
    bool want;
  };
  // Upper-case operators compare text and lower-case ones numbers: "10" is below "9" for GT but
  // above it for gt. PEQ looks for v inside p, minds case and is false for an empty v. A
  // mixed-case or empty operator is false.
  const Case cases[] = {
      {"EQ", "Box", "bOX", true},   {"NEQ", "Box", "box", false}, {"NEQ", "a", "b", true},
      {"PEQ", "abcde", "bcd", true}, {"PEQ", "abcde", "BCD", false}, {"PEQ", "", "", false},
      {"PEQ", "abc", "", false},
      // "\x83\x41\x83\x42" holds the bytes "\x41\x83" only across two characters.
      {"PEQ", "\x83\x41\x83\x42", "\x41\x83", false}, {"PEQ", "\x83\x41\x83\x42", "\x83\x42", true},
      {"GT", "b", "A", true},       {"GT", "a", "A", false},      {"GE", "a", "A", true},
      {"LT", "a", "A", false},      {"LE", "a", "A", true},       {"LT", "a", "B", true},
      {"eq", "1.0", "1", true},     {"neq", "1.0", "1", false},   {"gt", "10", "9", true},
      {"GT", "10", "9", false},     {"ge", "9", "9", true},       {"gt", "9", "9", false},
      {"lt", "x", "1", true},       {"le", "1", "1", true},       {"lt", "1", "1", false},
      {"Eq", "a", "a", false},      {"", "a", "a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(area_test(c.op, c.p, c.v), c.want) << c.op << " " << c.p << " " << c.v;
}

TEST_F(ComputedAttributes, AreaConditionsAskEachRowOnce) {
  std::vector<AreaCondition> parsed;
  ASSERT_TRUE(parse_area_conditions("A(EQ)box:or)A(PEQ)bo:and)V(eq)1:and)A(NEQ)box", &parsed));
  std::vector<int> asked;
  const auto property = [&](int row) {
    asked.push_back(row);
    return std::string(row == 0 ? "box" : "1");
  };
  EXPECT_FALSE(area_conditions_pass(parsed, property));
  // Three conditions name row 0, yet it is asked once, and rows are asked in the order they are
  // first needed.
  EXPECT_EQ(asked, (std::vector<int>{0, 21}));
  parsed.pop_back();
  asked.clear();
  EXPECT_TRUE(area_conditions_pass(parsed, property));
  EXPECT_EQ(asked, (std::vector<int>{0, 21}));
}

TEST_F(ComputedAttributes, AreaLimitsRefuseAndKeepTheValue) {
  const auto conditions = [](int n, std::size_t value_size) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(i > 0 ? ":or)" : "") + "A(EQ)" + std::string(value_size, 'b');
    return text;
  };
  std::vector<AreaCondition> parsed;
  EXPECT_TRUE(parse_area_conditions(conditions(128, 3), &parsed));
  EXPECT_EQ(parsed.size(), 128u);
  EXPECT_FALSE(parse_area_conditions(conditions(129, 3), &parsed));
  EXPECT_TRUE(parse_area_conditions(conditions(1, 127), &parsed));
  EXPECT_FALSE(parse_area_conditions(conditions(1, 128), &parsed));
  EXPECT_FALSE(parse_area_conditions(std::string(128, 'A') + "(EQ)box", &parsed));

  EXPECT_EQ(Computed(("=calc;area;0;mm;;" + conditions(1, 127)).c_str()), "0");
  EXPECT_EQ(Computed(("=calc;area;0;mm;;" + conditions(1, 128)).c_str()), "kept");
  EXPECT_EQ(Computed(("=calc;area;0;mm;;" + conditions(129, 1)).c_str()), "kept");
  std::string formula = "=calc;area;0;mm;;A(EQ)box:or)";
  // Colons after the last "or" add no condition, so they can pad the formula to 2047 characters,
  // the longest accepted; one more and the old value stays.
  formula += std::string(2047 - formula.size(), ':');
  EXPECT_EQ(Computed(formula.c_str()), "6000000");
  EXPECT_EQ(Computed((formula + ":").c_str()), "kept");
}

TEST_F(ComputedAttributes, VolumeLengthAndSurface) {
  box->volume = 1.3e9;
  box->length = 800;
  box->face_area = 5e5;
  XLeaves* arm = SceneFixture::AddItem(t, "arm", "BOX2");
  arm->length = 900;
  XLeaves* second = SceneFixture::AddItem(t, "box2");
  second->volume = 1.3e9;
  second->length = 2500;
  second->face_area = 1e6;
  box->record().elder_name = str_set(box->record().elder_name, "box1");  // itself: still free
  // The sum is rounded, not its terms: 1.3 + 1.3 = 2.6 m3 gives 3, where rounding first would give
  // 2.
  EXPECT_EQ(Computed("=calc;volume;0"), "3");
  EXPECT_EQ(Computed("=calc;volume;1"), "2.6");
  // Length is taken from the first item without an elder and is no sum: box1's 800 mm gives 0.8,
  // and box2's 2500 mm is not added.
  EXPECT_EQ(Computed("=calc;length;"), "0.8");
  EXPECT_EQ(Computed("=calc;surface;"), "1.5");
  box->record().elder_name = str_set(box->record().elder_name, "arm");
  // Items count from 1, and 0 means no elder. arm finds box2 although its elder is spelled BOX2.
  EXPECT_EQ(t->GetItemElderIndex(1), 2);
  EXPECT_EQ(t->GetItemElderIndex(2), 3);
  EXPECT_EQ(t->GetItemElderIndex(3), 0);
  EXPECT_EQ(Computed("=calc;length;2"), "2.50");
  second->record().elder_name = str_set(second->record().elder_name, "box1");
  // box1, arm and box2 now form a ring, so no item is free and the length is 0.
  EXPECT_EQ(Computed("=calc;length;2"), "0.00");
}

TEST_F(ComputedAttributes, ImageAreaRowsGoAndNothingIsMarked) {
  t->PutAttribute("a", "1", "", 1);
  t->PutAttribute("pic", "", "[IMAGEAREA]", 1);
  t->PutAttribute("b", "2", "=calc;area;0;cm", 1);
  t->PutAttribute("pic2", "", "[imagearea]", 1);
  s.host.modified.clear();
  EXPECT_EQ(t->RecalculateAttributes(), 2);
  EXPECT_EQ(t->attributes.at(0).name, "a");
  EXPECT_EQ(t->attributes.at(1).value, "60000");
  EXPECT_TRUE(s.host.modified.empty());
  EXPECT_FALSE(s.host.mark_suppressed);
  s.host.mark_suppressed = true;  // a caller's suppression survives
  t->UpdateComputedAttributes();
  EXPECT_TRUE(s.host.mark_suppressed);
}

}  // namespace
