// Formulas, condition texts and pose names of any shape are evaluated
// without a fault (the suite runs under ASan and UBSan).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/rules/condition.h"
#include "scene/tree/area_attribute.h"
#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

std::string repeated(const std::string& part, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += part;
  return out;
}

// Inputs shared by the three tests below: formulas cut off at each field, numbers outside the int
// range, unbalanced brackets, long chains of conditions and megabyte-long names. A 0x82 at the end
// of a text is the first half of a double-byte character, so a scan that steps two bytes there
// would pass the terminator.
std::vector<std::string> hostile_texts() {
  const std::string mb(1 << 20, 'x');
  return {
      "",
      ";;;;;;",
      "=",
      "=calc",
      "=calc;",
      "=calc;area",
      "=calc;area;;;;",
      "=calc;area;999999999999;cm;1-;(",
      "=calc;area;-2147483648;km;-5--1.;A(",
      "=calc;area;2;cm;;((((:)))):and):or):",
      "=calc;area;2;cm;;" + repeated("A(EQ)box:and)", 10000),
      "=calc;area;2;cm;;A(EQ)" + mb,
      "=calc;area;2;cm;;" + mb + "(EQ)x",
      "=calc;volume;" + mb,
      "=calc;length;-99",
      "=calc;surface;91",
      "=sum;",
      "=sum;;",
      "=sum;(;cost;(;",
      "=count;" + repeated("a.eq.1.or.a.gt.0.and.", 5000) + ";cost;;2",
      "=sum;a.eq.(((;cost;b.EQ.);3",
      "=sum;;" + mb,
      "=sum;;cost;" + mb,
      "=\x82",
      "=calc;area;2;\x82;\x82;A(EQ)\x82",
      "=calc;area;2;cm;;A(PEQ)\x82",
      "\x82\"=sum;;cost",
      "'",
      "'=",
  };
}

TEST(AttributeBadInput, FormulasEvaluateWithoutFault) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  // The child with a cost gives the sum formulas something to add up, and the box with a 10 x 10
  // face gives the calc formulas something to measure.
  XTrunk* child = s.NewTrunk("c");
  child->SetParent(t);
  child->PutAttribute("cost", "3", "", 1);
  XLeaves* box = SceneFixture::AddItem(t, "box");
  const ScenePoint square[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  box->AddFace(square, 4, nullptr, nullptr, nullptr, 1000);
  s.host.property_texts[{box, 0}] = "\x82";
  for (const std::string& formula : hostile_texts()) {
    t->ClearAttributes();
    t->SetAttribute("x", "v", formula.c_str());
    // The same text serves as name, value and formula at once, so the parsing of names is
    // exercised too.
    t->SetAttribute(formula.c_str(), formula.c_str(), formula.c_str());
    // Far shorter than the megabyte texts, so the read has to cut the value to fit.
    char value[64];
    t->GetAttribute("x", value, sizeof value);
    EXPECT_EQ(t->RecalculateAttributes(), t->attributes.count());
    char** names = nullptr;
    char** values = nullptr;
    char** formulas = nullptr;
    const int n = t->GetAttributeTable(&names, &values, &formulas);
    // The table belongs to the caller and is released with the row count that came with it.
    XTrunk::FreeAttributeTable(names, values, formulas, n);
    child->FormulaContribution(formula.c_str());
    t->ResolveFormulaTrunk(formula.c_str());
  }
}

TEST(AttributeBadInput, ConditionTextsEvaluateWithoutFault) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  t->PutAttribute("a", std::string(1 << 20, '9').c_str(), "", 1);
  SceneFixture::AddItem(t, "i");
  std::vector<std::string> texts = hostile_texts();
  texts.push_back(repeated("a.eq.1.and.a.gt.0.or.", 5000) + "a.gt.0");
  texts.push_back("a.eq." + std::string(1 << 20, '9'));
  texts.push_back("a.EQ.\x82(\x82");
  texts.push_back("#top");
  texts.push_back("-+(");
  for (const std::string& text : texts) {
    CondList list;
    cond_list_init(&list);
    cond_parse(&list, text.c_str(), 0, static_cast<int>(text.size()), t->number, 0, -1);
    t->MatchConditions(&list);
    // Runs from -1 to count, so one index on each side of the list is tried as well.
    for (int i = -1; i <= list.count; ++i) t->MatchCondition(&list, i);
    t->ResolveItemSelector(&list);
    // Each list is initialised and freed within its own round, so nothing parsed from one text
    // reaches the next.
    cond_list_free(&list);

    std::vector<AreaCondition> parsed;
    parse_area_conditions(text, &parsed);
    area_conditions_pass(parsed, [&](int) { return text; });
  }
}

TEST(AttributeBadInput, PoseNamesAndNumbersOfAnyShape) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  XLeaves* a = SceneFixture::AddItem(t, "a");
  // The second read below names this item, so that call reaches a real pose item with the largest
  // row number.
  a->record().camera_flags = kFunctionPose;
  int last = INT_MAX;
  for (const std::string& name : hostile_texts()) {
    t->ReadPoseRowValues(INT_MIN, -1e308, 1e308, name.c_str(), name.c_str(), {1e308, -1e308, 0}, {0, 0, 0}, &last);
    t->ReadPoseRowValues(INT_MAX, 0, 0, name.c_str(), "a", {0, 0, 0}, {0, 0, 0}, &last);
    std::string buffer = name.substr(0, 200);
    // Five zero bytes are added after at most 200 characters of name: a terminator, and room for a
    // changed name.
    buffer.resize(buffer.size() + 5, '\0');
    t->MakeUniquePoseRowName(kPoseKind, buffer.data(), static_cast<int>(buffer.size()));
    t->PlayPoseRowByName(name.c_str(), -1e308, 1e308, kPoseKind, -1);
  }
  // One character without a terminator: the size argument alone bounds the buffer. This and the
  // null buffer below both expect 1000.
  char tiny[1] = {'x'};
  EXPECT_EQ(t->MakeUniquePoseRowName(kPoseKind, tiny, 1), 1000);
  EXPECT_EQ(t->MakeUniquePoseRowName(kPoseKind, nullptr, 10), 1000);
  EXPECT_GT(t->pose_rows.count(), 0);
}

}  // namespace
