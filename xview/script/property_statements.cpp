// "chpara" and "mkitem": item property rows and attributes of selected
// trunks.
#include <cctype>
#include <string>
#include <vector>

#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "scene/tree/xleaves.h"
#include "xview/core/xview.h"
#include "xview/script/script_statements.h"

namespace script {

namespace {

// A row number that turns the transform update back on.
constexpr int kTransformsOnRow = 676;

// One wanted change of a property row. An empty expected text means the value is set whatever the
// row holds.
struct RowChange {
  int row;
  std::string expected;
  std::string value;
};

// Maps A to Z in either case to 0 to 25 and anything else to -1. The 0x80 limit keeps out bytes
// that a locale might count as letters.
int LetterValue(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80
             ? std::toupper(static_cast<unsigned char>(c)) - 'A'
             : -1;
}

// A spreadsheet column name ("B", "AA") or a number.
int PropertyRowNumber(const std::string& field) {
  // Counts from 0: "B" is 1, "Z" is 25, "AA" is (0 + 1) * 26 + 0 = 26 and "BA" is 52. Letters
  // after the second are ignored. "ZA" gives 26 * 26 + 0 = 676, the same row as the number that
  // turns transforms back on.
  const int first = field.empty() ? -1 : LetterValue(field[0]);
  if (first < 0) return text_to_int(field);
  const int second = field.size() > 1 ? LetterValue(field[1]) : -1;
  return second < 0 ? first : (first + 1) * 26 + second;
}

}  // namespace

double RunChpara(Statement& statement) {
  XView& view = statement.view;
  StatementFields& fields = statement.fields;
  Condition condition;
  fields.ConditionField(&condition, statement.context);
  bool update_transforms = true;
  bool redraw = true;
  std::vector<RowChange> changes;
  // Fields are taken three at a time as row, expected text and new value; those missing at the end
  // of the text read as empty.
  while (!fields.AtEnd()) {
    std::string triple[3];
    triple[0] = fields.Text();
    triple[1] = fields.Text();
    triple[2] = fields.Text();
    bool switched = false;
    // A switch may stand in any field of the triple and uses the whole triple up, so no row change
    // comes from it.
    for (const std::string& field : triple) {
      if (str_compare_nocase_n(field.c_str(), "no m", 4) == 0) update_transforms = false, switched = true;
      if (str_compare_nocase_n(field.c_str(), "no d", 4) == 0) redraw = false, switched = true;
    }
    if (switched) continue;
    const int row = PropertyRowNumber(triple[0]);
    if (row < 0) continue;
    // The triples are handled in order, so this row undoes an earlier "no m" and a later "no m"
    // wins over it.
    if (row == kTransformsOnRow) {
      update_transforms = true;
      continue;
    }
    changes.push_back({row, triple[1], triple[2]});
  }
  if (!changes.empty()) {
    for (int i = 1; i < view.trunk_count; ++i) {
      XTrunk* trunk = view.GetTrunk(i);
      if (trunk == nullptr || trunk->display == 0 || trunk->MatchConditions(&condition.list) == 0) continue;
      ForEachSelectedItem(*trunk, trunk->ResolveItemSelector(&condition.list), [&](XLeaves* item) {
        // The changes are applied to each item in script order, and the expected text is compared
        // just before its own change, after the earlier ones have been made.
        for (const RowChange& change : changes) {
          if (!change.expected.empty() && view.ShapePropertyText(item, change.row) != change.expected) continue;
          view.ShapePropertyList(item, nullptr, nullptr, change.row, 0, change.value.c_str(), 0, nullptr);
        }
      });
    }
  }
  // The update and the redraw also run when no row changed, unless they were switched off, so a
  // statement with no triples still refreshes the view.
  if (update_transforms && view.root != nullptr) view.root->UpdateWorldTransforms(1);
  if (redraw) view.Redraw(1);
  return statement.offset;
}

// Two conditions are read: the first goes on to ApplyAttributeTree, and the second, parsed without
// context, picks the trunk where the work starts.
double RunMkitem(Statement& statement) {
  XView& view = statement.view;
  StatementFields& fields = statement.fields;
  Condition condition;
  fields.ConditionField(&condition, statement.context);
  const std::string name = fields.Text();
  const std::string value = fields.Text();
  const std::string formula = fields.Text();
  const int mode = fields.Int();
  Condition subtree;
  fields.ConditionField(&subtree, ScriptContext{});
  XTrunk* top = nullptr;
  // The search begins at index 0, unlike the other statements, and stops at the first hit. A
  // condition that matches everything therefore picks the first trunk present.
  for (int i = 0; i < view.trunk_count && top == nullptr; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    if (trunk != nullptr && (subtree.list.all_match != 0 || trunk->MatchConditions(&subtree.list) != 0)) top = trunk;
  }
  // When the second condition finds no trunk, the trunk running the script is used; without one
  // either, nothing is changed.
  if (top == nullptr && statement.context.trunk >= 0) top = view.GetTrunk(statement.context.trunk);
  if (top == nullptr) return statement.offset;
  view.ApplyAttributeTree(top, &condition.list, name.c_str(), value.c_str(), formula.c_str(), mode);
  view.Redraw(0);
  return statement.offset;
}

}  // namespace script
