#include "xview/core/formula_read.h"

void FormulaRead::Open(Row row, Total total) {
  open_set_.insert(row);
  open.push_back(std::move(row));
  open_totals.push_back(std::move(total));
}

FormulaRead::Total FormulaRead::CloseInnermost() {
  open_set_.erase(open.back());
  open.pop_back();
  Total total = std::move(open_totals.back());
  open_totals.pop_back();
  if (waiting > open.size()) waiting = open.size();
  return total;
}

void FormulaRead::Close() {
  if (holds > 0) return;
  done.clear();
  below.clear();
}
