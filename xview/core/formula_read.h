#pragma once
// What one read of a sum/count row keeps while the formulas it reaches are
// totalled: the rows still being totalled (innermost last), the rows
// already totalled, and the totals below trunks, so that every row and
// every subtree is worked out once per read however many levels sum it.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class XTrunk;

struct FormulaRead {
  // A row is its trunk and its name.
  using Row = std::pair<const XTrunk*, std::string>;

  std::vector<Row> open;
  std::set<Row> done;
  // Keyed by trunk and the formula's kind, condition and attribute, the
  // fields a share depends on.
  std::map<Row, double> below;
  // Reads whose value depends on which rows are open (a row's own share,
  // a row reading itself, a loop): totals that took one are not kept.
  std::uint64_t open_dependent_reads = 0;

  bool Holds(const Row& row) const;
  bool Innermost(const Row& row) const { return !open.empty() && open.back() == row; }
  // Forgets everything once the outermost row is done.
  void Close();
};
