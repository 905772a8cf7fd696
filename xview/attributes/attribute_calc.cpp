// Sum and count formulas totalled over a subtree, with the guard that stops
// formulas reading each other from recursing without end.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/prompts.h"
#include "platform/window/message_queue.h"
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

// The fields a trunk's share depends on: kind, condition and attribute.
std::string below_key(const char* formula) {
  const std::vector<std::string> fields = formula_fields(formula);
  return formula_field(fields, 0) + ';' + formula_field(fields, 1) + ';' + formula_field(fields, 2);
}

}  // namespace

int XView::FormulaDecimals(const char* formula) {
  if (formula == nullptr) return 99;
  const char* equals = std::strchr(formula, '=');
  const std::vector<std::string> fields = formula_fields(equals != nullptr ? equals + 1 : formula);
  return formula_decimals(formula_field(fields, 4));
}

bool XView::ComputingRow(const XTrunk* trunk, const char* name) const {
  if (calc_read.open.empty() || name == nullptr) return false;
  const FormulaRead::Row& innermost = calc_read.open.back();
  return innermost.first == trunk && str_compare_nocase(innermost.second.c_str(), name) == 0;
}

double XView::SumFormulaBelow(XTrunk* trunk, const char* formula) {
  // Totals below trunks are kept only within a read, where no row changes.
  const bool keep = !calc_read.open.empty();
  const std::string key = keep ? below_key(formula) : std::string();
  if (keep) {
    const auto kept = calc_read.below.find({trunk, key});
    if (kept != calc_read.below.end()) return kept->second;
  }
  const XTrunk* computing = keep ? calc_read.open.back().first : nullptr;
  // Each open trunk's own share and the total below it so far. A child's
  // share and its total are added together before they join its parent's
  // total, so the sum rounds the same whatever the depth.
  struct Open {
    double share;
    double below;
    std::uint64_t dependent_reads;  // when the trunk's share was taken
  };
  std::vector<Open> open;
  double total = 0;
  const auto enter = [&](XTrunk* t) {
    double share = 0;
    if (t != trunk) {
      if (t == computing) ++calc_read.open_dependent_reads;
      share = t->FormulaContribution(formula);
      ++calc_counts.shares;
      if (keep) {
        const auto kept = calc_read.below.find({t, key});
        if (kept != calc_read.below.end()) {
          open.back().below += share + kept->second;
          return false;
        }
      }
    }
    open.push_back({share, 0.0, calc_read.open_dependent_reads});
    return true;
  };
  walk_trunks(trunk, enter, [&](XTrunk* t) {
    const Open done = open.back();
    open.pop_back();
    if (keep && done.dependent_reads == calc_read.open_dependent_reads) calc_read.below[{t, key}] = done.below;
    if (open.empty()) total = done.below;
    else open.back().below += done.share + done.below;
  });
  return total;
}

std::string XView::EvaluateAttributeCalc(std::string_view current, XTrunk* trunk, const char* name,
                                         const char* formula) {
  if (trunk == nullptr || is_sum_or_count_formula(formula) == 0) return std::string(current);
  const FormulaRead::Row row{trunk, std::string(name != nullptr ? name : "").substr(0, kCalcGuardNameMax)};
  // A row met again while it is being totalled keeps its stored value:
  // silently when its own formula reads it (its condition or scope), as a
  // loop otherwise. A row already totalled in this read keeps its total.
  if (calc_read.Holds(row)) {
    ++calc_read.open_dependent_reads;
    if (!calc_read.Innermost(row)) ReportCalcLoop();
    return std::string(current);
  }
  if (calc_read.done.contains(row)) return std::string(current);
  if (calc_read.open.size() >= kCalcOpenRowsMax) {
    ++calc_read.open_dependent_reads;
    ReportCalcLoop();
    return std::string(current);
  }
  calc_read.open.push_back(row);
  ++calc_counts.totals;
  // The formula is copied: evaluation below may rewrite the row it came from.
  const std::string own_formula = formula;
  // The scope is found with the row open, so a scope that reads the row
  // does not total it again.
  XTrunk* scope = trunk->ResolveFormulaTrunk(own_formula.c_str());
  const double own = scope->FormulaContribution(own_formula.c_str());
  ++calc_counts.shares;
  const double total = own + SumFormulaBelow(scope, own_formula.c_str());
  calc_read.open.pop_back();
  calc_read.done.insert(row);
  if (calc_read.open.empty()) calc_read.Close();
  // Shares too large to add up leave the stored value.
  if (!std::isfinite(total)) return std::string(current);
  return format_decimals(FormulaDecimals(own_formula.c_str()), total);
}

void XView::ReportCalcLoop() {
  if (calc_loop_reported) return;
  calc_loop_reported = true;
  if (!platform::post_message(main_window, JCOM_CALC_LOOP)) ShowCalcLoop();
}

void XView::ShowCalcLoop() {
  platform::message_box(kLoopText, kLoopCaption, platform::kMbOk);
  calc_loop_reported = false;
}
