#include "xview/core/formula_read.h"

#include <algorithm>

void FormulaRead::Open(Row row, Total total) {
  open_index_.emplace(row, open.size());
  opened_.push_back({std::move(total), open.size()});
  open.push_back(std::move(row));
}

void FormulaRead::Reach(std::size_t index) {
  Opened& innermost = opened_.back();
  innermost.reach = std::min(innermost.reach, index);
  opened_[index].reached = true;
}

void FormulaRead::MeetOpen(const Row& row) { Reach(open_index_.at(row)); }

bool FormulaRead::MeetDone(const Row& row) {
  // A done row reaches the open row it reached, or, when that one is done
  // too, wherever that one reached; the indices fall at every step.
  for (auto found = loop_reach_.find(row); found != loop_reach_.end(); found = loop_reach_.find(found->second.row)) {
    const LoopReach& at = found->second;
    if (at.index < open.size() && open[at.index] == at.row) {
      Reach(at.index);
      return true;
    }
  }
  return false;
}

bool FormulaRead::Finish() {
  const std::size_t index = open.size() - 1;
  const Opened innermost = opened_.back();
  Row row = CloseInnermostRow();
  if (innermost.reach < index) {
    // The rows open between the one reached and this one are in its loop.
    Opened& outer = opened_.back();
    outer.reach = std::min(outer.reach, innermost.reach);
    loop_reach_.insert_or_assign(row, LoopReach{innermost.reach, open[innermost.reach]});
  }
  done.insert(std::move(row));
  return innermost.reach < index || innermost.reached;
}

FormulaRead::Total FormulaRead::CloseInnermost() {
  Total total = std::move(opened_.back().total);
  CloseInnermostRow();
  return total;
}

FormulaRead::Row FormulaRead::CloseInnermostRow() {
  Row row = std::move(open.back());
  open.pop_back();
  opened_.pop_back();
  open_index_.erase(row);
  if (waiting > open.size()) waiting = open.size();
  return row;
}

void FormulaRead::Close() {
  if (holds > 0) return;
  done.clear();
  below.clear();
  loop_reach_.clear();
}
