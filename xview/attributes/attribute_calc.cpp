// Sum and count formulas totalled over a subtree, with the guard that stops
// formulas reading each other from recursing without end.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/prompts.h"
#include "scene/tree/formula_contribution.h"
#include "scene/tree/formula_fields.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kLoopText =  // "このデータで計算（count,sum）の永久ループが発生しました。"
    "\x82\xb1\x82\xcc\x83\x66\x81\x5b\x83\x5e\x82\xc5\x8c\x76\x8e\x5a\x81\x69\x63\x6f\x75\x6e\x74\x2c\x73\x75\x6d"
    "\x81\x6a\x82\xcc\x89\x69\x8b\x76\x83\x8b\x81\x5b\x83\x76\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xdc\x82\xb5\x82"
    "\xbd\x81\x42";
constexpr const char* kLoopCaption =  // "プログラムで処理不可能な設定が発生"
    "\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xc5\x8f\x88\x97\x9d\x95\x73\x89\xc2\x94\x5c\x82\xc8\x90\xdd\x92"
    "\xe8\x82\xaa\x94\xad\x90\xb6";

}  // namespace

int XView::FormulaDecimals(const char* formula) {
  if (formula == nullptr) return 99;
  const char* equals = std::strchr(formula, '=');
  const std::vector<std::string> fields = formula_fields(equals != nullptr ? equals + 1 : formula);
  return formula_decimals(formula_field(fields, 4));
}

bool XView::CalcGuardHolds(const XTrunk* trunk, std::string_view name) const {
  return std::any_of(calc_guard_stack.begin(), calc_guard_stack.end(),
                     [&](const CalcGuardEntry& e) { return e.trunk == trunk && e.name == name; });
}

double XView::SumFormulaBelow(XTrunk* trunk, const char* formula) {
  // Each open trunk's own share and the total below it so far. A child's
  // share and its total are added together before they join its parent's
  // total, so the sum rounds the same whatever the depth.
  struct Open {
    double share;
    double below;
  };
  std::vector<Open> open;
  double total = 0;
  const auto enter = [&](XTrunk* t) {
    open.push_back({t == trunk ? 0.0 : t->FormulaContribution(formula), 0.0});
    return true;
  };
  walk_trunks(trunk, enter, [&](XTrunk*) {
    const Open done = open.back();
    open.pop_back();
    if (open.empty()) total = done.below;
    else open.back().below += done.share + done.below;
  });
  return total;
}

std::string XView::EvaluateAttributeCalc(std::string_view current, XTrunk* scope, const char* name,
                                         const char* formula) {
  if (scope == nullptr || is_sum_or_count_formula(formula) == 0) return std::string(current);
  const std::string key = std::string(name != nullptr ? name : "").substr(0, kCalcGuardNameMax);
  const bool last_started = calc_guard_trunk == scope && calc_guard_name == key;
  if (CalcGuardHolds(scope, key) || last_started) {
    const bool reading_itself = CalcGuardHolds(scope, key) && last_started;
    if (!reading_itself) platform::message_box(kLoopText, kLoopCaption, platform::kMbOk);
    return std::string(current);
  }
  calc_guard_stack.push_back({scope, key});
  calc_guard_trunk = scope;
  calc_guard_name = key;
  // The formula is copied: evaluation below may rewrite the row it came from.
  const std::string own_formula = formula;
  const double total = scope->FormulaContribution(own_formula.c_str()) + SumFormulaBelow(scope, own_formula.c_str());
  calc_guard_stack.pop_back();
  if (calc_guard_stack.empty()) {
    calc_guard_trunk = nullptr;
    calc_guard_name.clear();
  }
  return format_decimals(FormulaDecimals(own_formula.c_str()), total);
}
