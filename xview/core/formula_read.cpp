#include "xview/core/formula_read.h"

#include <algorithm>

bool FormulaRead::Holds(const Row& row) const { return std::find(open.begin(), open.end(), row) != open.end(); }

void FormulaRead::Close() {
  done.clear();
  below.clear();
}
