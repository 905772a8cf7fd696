// Sum and count formulas totalled over a subtree, with the guard that stops
// formulas reading each other from recursing without end.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/text/heap_string.h"
#include "platform/prompts.h"
#include "platform/window/message_queue.h"
#include "scene/record/cobjecta.h"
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
constexpr const char* kCalcCaption =  // "プログラムで処理不可能な設定が発生"
    "\x83\x76\x83\x8d\x83\x4f\x83\x89\x83\x80\x82\xc5\x8f\x88\x97\x9d\x95\x73\x89\xc2\x94\x5c\x82\xc8\x90\xdd\x92"
    "\xe8\x82\xaa\x94\xad\x90\xb6";
// "計算（count,sum）の合計が数の範囲を超えました。次の行は元の値のままです。"
constexpr const char* kNotFiniteText =
    "\x8c\x76\x8e\x5a\x81\x69\x63\x6f\x75\x6e\x74\x2c\x73\x75\x6d\x81\x6a\x82\xcc\x8d\x87\x8c\x76\x82\xaa\x90\x94"
    "\x82\xcc\x94\xcd\x88\xcd\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42\x8e\x9f\x82\xcc\x8d\x73\x82"
    "\xcd\x8c\xb3\x82\xcc\x92\x6c\x82\xcc\x82\xdc\x82\xdc\x82\xc5\x82\xb7\x81\x42";
constexpr const char* kTrunkOpen = "\x83\x67\x83\x89\x83\x93\x83\x4e\x81\x75";  // "トランク「"
constexpr const char* kRowOpen = "\x81\x76\x82\xcc\x81\x75";                    // "」の「"
constexpr const char* kRowClose = "\x81\x76";                                   // "」"
// Rows named in one box; more are only counted on stderr.
constexpr std::size_t kNotFiniteRowsShown = 20;

// The fields a trunk's share depends on: kind, condition and attribute.
std::string below_key(const char* formula) {
  const std::vector<std::string> fields = formula_fields(formula);
  return formula_field(fields, 0) + ';' + formula_field(fields, 1) + ';' + formula_field(fields, 2);
}

FormulaRead::Row row_of(const FormulaRead::Total& total, std::size_t name_max) {
  return {total.trunk, total.name.substr(0, name_max)};
}

// A reference read inside a reading of its own file: the model's, or a
// reference's above it, by whatever path or link each names the file.
bool rereads_a_file_above(const XTrunk& trunk, const XTrunk* root) {
  if (trunk.expanded == 0 || trunk.IsRefer() == 0) return false;
  // Looked for once a reading above is met: most references have none.
  std::optional<FileKey> file;
  for (const XTrunk* up = trunk.parent; up != nullptr; up = up->parent) {
    if (up != root && up->IsRefer() == 0) continue;
    if (!file) file = XView::ReadOnlyFileKey(trunk);
    if (file->empty()) return false;
    if (XView::ReadOnlyFileKey(*up) == *file) return true;
  }
  return false;
}

std::string trunk_name(const XTrunk& trunk) {
  const char* name = trunk.head_record().name;
  return name != nullptr ? name : "";
}

// Puts the count back as it was before a row's total, whatever way it ends.
class CycleReadsKept {
 public:
  CycleReadsKept(std::uint64_t& count, std::uint64_t before) : count_(count), before_(before) {}
  ~CycleReadsKept() { count_ = before_; }
  CycleReadsKept(const CycleReadsKept&) = delete;
  CycleReadsKept& operator=(const CycleReadsKept&) = delete;

 private:
  std::uint64_t& count_;
  std::uint64_t before_;
};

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
  // A deferred row ends the walk: the total is taken again once it is done.
  const auto enter = [&](XTrunk* t) {
    if (calc_read.deferred) return false;
    if (rereads_a_file_above(*t, root)) {
      ++calc_read.cycle_reads;
      ++calc_read.open_dependent_reads;
    }
    double share = 0;
    if (t != trunk) {
      if (t == computing) ++calc_read.open_dependent_reads;
      share = t->FormulaContribution(formula);
      ++calc_counts.shares;
      if (calc_read.deferred) return false;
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
    if (calc_read.deferred) return;
    if (keep && done.dependent_reads == calc_read.open_dependent_reads) calc_read.below[{t, key}] = done.below;
    if (open.empty()) total = done.below;
    else open.back().below += done.share + done.below;
  });
  return total;
}

std::string XView::EvaluateAttributeCalc(std::string_view current, XTrunk* trunk, const char* name,
                                         const char* formula) {
  if (trunk == nullptr || is_sum_or_count_formula(formula) == 0) return std::string(current);
  // Rows open while a deferred row waits give up at once.
  if (calc_read.deferred) return std::string(current);
  FormulaRead::Total read{trunk, name != nullptr ? name : "", formula};
  const FormulaRead::Row row = row_of(read, kCalcGuardNameMax);
  // A row met again while it is being totalled keeps its stored value:
  // silently when its own formula reads it (its condition or scope), as a
  // loop otherwise. A row already totalled in this read keeps its total.
  if (calc_read.Holds(row)) {
    ++calc_read.open_dependent_reads;
    if (!calc_read.Innermost(row)) {
      calc_read.MeetOpen(row);
      ReportCalcLoop();
    }
    return std::string(current);
  }
  if (calc_read.done.contains(row)) {
    // A row of a loop still open here draws the reader into it.
    if (calc_read.MeetDone(row)) ++calc_read.open_dependent_reads;
    return std::string(current);
  }
  if (calc_read.open.empty()) return TotalOutermostRow(read, current);
  if (calc_read.OnCallStack() >= kCalcCallStackRows) {
    calc_read.deferred = std::move(read);
    return std::string(current);
  }
  const std::optional<double> total = TotalOpenedRow(read);
  if (!total) return std::string(current);
  return RowTotalText(read, *total).value_or(std::string(current));
}

std::optional<double> XView::TotalOpenedRow(const FormulaRead::Total& read) {
  const FormulaRead::Row row = row_of(read, kCalcGuardNameMax);
  // The formula is kept apart: evaluation below may rewrite the row it came from.
  const std::string formula = read.formula;
  // Only what this row's own scope holds counts for it.
  const std::uint64_t cycles = calc_read.cycle_reads;
  const CycleReadsKept restore(calc_read.cycle_reads, cycles);
  calc_read.Open(row, read);
  // The scope is found with the row open, so a scope that reads the row
  // does not total it again.
  XTrunk* scope = read.trunk->ResolveFormulaTrunk(formula.c_str());
  double total = 0;
  if (!calc_read.deferred) {
    total = scope->FormulaContribution(formula.c_str());
    ++calc_counts.shares;
  }
  if (!calc_read.deferred) total += SumFormulaBelow(scope, formula.c_str());
  // Given up for a deferred row: the row stays open and waits.
  if (calc_read.deferred) return std::nullopt;
  const bool loop = calc_read.Finish();
  ++calc_counts.totals;
  if (loop || calc_read.cycle_reads != cycles) return std::nullopt;
  return total;
}

std::string XView::TotalOutermostRow(FormulaRead::Total read, std::string_view current) {
  std::string value(current);
  calc_read.waiting = 0;
  for (;;) {
    const std::optional<double> total = TotalOpenedRow(read);
    if (calc_read.deferred) {
      // Every row open now waits; the deferred one is totalled first.
      calc_read.waiting = calc_read.open.size();
      read = std::move(*calc_read.deferred);
      calc_read.deferred.reset();
      continue;
    }
    const std::optional<std::string> text = total ? RowTotalText(read, *total) : std::nullopt;
    if (calc_read.open.empty()) {
      if (text) value = *text;
      break;
    }
    // A row totalled for the rows waiting on it stores its total as its
    // own read would; then the innermost waiting row is totalled again.
    const int found = read.trunk->attributes.Find(read.name.c_str());
    if (text && found >= 0) read.trunk->attributes.SetValue(found, *text);
    read = calc_read.CloseInnermost();
    calc_read.waiting = calc_read.open.size();
  }
  calc_read.Close();
  return value;
}

std::optional<std::string> XView::RowTotalText(const FormulaRead::Total& read, double total) {
  if (std::isfinite(total)) return format_decimals(FormulaDecimals(read.formula.c_str()), total);
  // Shares too large to add up leave the stored value, and the user is told.
  ReportNotFiniteTotal(*read.trunk, read.name);
  return std::nullopt;
}

void XView::ReportCalcLoop() {
  calc_loop_met = true;
  PostCalcNotice();
}

void XView::ReportNotFiniteTotal(const XTrunk& trunk, const std::string& name) {
  const std::string trunk_text = trunk_name(trunk);
  std::fprintf(stderr, "sum or count \"%s\" of trunk \"%s\" is not finite; its stored value is kept\n", name.c_str(),
               trunk_text.c_str());
  const std::string line = kTrunkOpen + trunk_text + kRowOpen + name + kRowClose;
  for (const std::string& seen : calc_not_finite_rows)
    if (seen == line) return;
  calc_not_finite_rows.push_back(line);
  PostCalcNotice();
}

void XView::PostCalcNotice() {
  if (calc_notice_posted) return;
  calc_notice_posted = true;
  if (!platform::post_message(main_window, JCOM_CALC_LOOP)) ShowCalcNotices();
}

void XView::ShowCalcNotices() {
  calc_notice_posted = false;
  if (calc_loop_met) {
    calc_loop_met = false;
    platform::message_box(kLoopText, kCalcCaption, platform::kMbOk);
  }
  if (calc_not_finite_rows.empty()) return;
  std::string text = kNotFiniteText;
  for (std::size_t i = 0; i < calc_not_finite_rows.size() && i < kNotFiniteRowsShown; ++i)
    text.append("\r\n").append(calc_not_finite_rows[i]);
  if (calc_not_finite_rows.size() > kNotFiniteRowsShown) text.append("\r\n...");
  calc_not_finite_rows.clear();
  platform::message_box(text, kCalcCaption, platform::kMbOk);
}
