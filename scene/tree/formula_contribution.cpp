// One trunk's share of a sum/count formula and the formula's scope trunk.
#include "scene/tree/formula_contribution.h"

#include <string>

#include "common/rules/condition.h"
#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/formula_fields.h"
#include "scene/tree/xtrunk.h"

namespace {

// Word and attribute names are read up to this many bytes.
constexpr std::size_t kFormulaNameMax = 399;

// A parsed condition list freed with its scope.
struct ParsedConditions {
  ParsedConditions() { cond_list_init(&list); }
  ~ParsedConditions() { cond_list_free(&list); }
  // A copy would free the same list a second time.
  ParsedConditions(const ParsedConditions&) = delete;
  ParsedConditions& operator=(const ParsedConditions&) = delete;
  CondList list;
};

}  // namespace

// The semicolon is part of the match: "=SUM;x" gives 1, while "=sum" and "=summary;" give 0.
int is_sum_or_count_formula(const char* formula) {
  if (formula == nullptr) return 0;
  return str_compare_nocase_n(formula, "=sum;", 5) == 0 || str_compare_nocase_n(formula, "=count;", 7) == 0 ? 1 : 0;
}

// Takes the first trunk in the view's order that meets the conditions in field 3, and falls back
// to this trunk when that field is empty, there is no view or nothing matches. The leading "="
// stays in field 0, which is not read here.
XTrunk* XTrunk::ResolveFormulaTrunk(const char* formula) {
  const std::string scope = formula_field(formula_fields(formula != nullptr ? formula : ""), 3);
  if (scope.empty() || view == nullptr) return this;
  ParsedConditions conditions;
  cond_parse(&conditions.list, scope.c_str(), 0, static_cast<int>(scope.size()), -1, -1, -1);
  for (int i = 0; i < view->TrunkCount(); ++i) {
    XTrunk* t = view->TrunkAt(i);
    if (t != nullptr && t->MatchConditions(&conditions.list) != 0) return t;
  }
  return this;
}

// Gives 0 for a trunk without a parent, for text that does not begin with "=" and for an unknown
// word. "=sum;;price" adds the number in the attribute price, and "=count;;price" adds 1 where
// that attribute has a text.
double XTrunk::FormulaContribution(const char* formula) {
  if (parent == nullptr || formula == nullptr || formula[0] != '=') return 0;
  UpdateComputedAttributes();
  const std::vector<std::string> fields = formula_fields(formula + 1);
  std::string word = formula_field(fields, 0).substr(0, kFormulaNameMax);
  const std::string condition = formula_field(fields, 1);
  const std::string name = formula_field(fields, 2).substr(0, kFormulaNameMax);
  if (word.empty()) word = "count";
  // The row being totalled gives nothing to its own total.
  if (!name.empty() && view != nullptr && view->ComputingRow(this, name.c_str())) return 0;
  if (!condition.empty()) {
    ParsedConditions conditions;
    int pos = 0;
    int len = static_cast<int>(condition.size());
    // Unlike the scope, the condition is parsed with this trunk's number and its parent's, so it
    // relies on the null test of parent above.
    cond_parse_field(&conditions.list, condition.c_str(), &pos, &len, number, 0, parent->number);
    if (MatchConditions(&conditions.list) == 0) return 0;
  }
  if (str_compare_nocase(word.c_str(), "sum") == 0) {
    if (name.empty()) return 0;
    std::string value(2400, '\0');
    // A result of -99 counts as no value, so the trunk adds 0.
    if (GetAttribute(name.c_str(), value.data(), static_cast<int>(value.size())) == -99) return 0;
    return text_to_double(value.c_str());
  }
  if (str_compare_nocase(word.c_str(), "count") == 0)
    return name.empty() || GetAttributeText(name.c_str()) != nullptr ? 1 : 0;
  return 0;
}
