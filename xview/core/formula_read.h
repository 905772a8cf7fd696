#pragma once
// What one read of a sum/count row keeps while the formulas it reaches are
// totalled: the rows still being totalled (innermost last), the rows
// already totalled, and the totals below trunks, so that every row and
// every subtree is worked out once per read however many levels sum it.
//
// Rows are totalled inside one another on the call stack only so deep; a
// row met deeper is deferred: the rows open above it give up and wait,
// still open, and are totalled again, innermost first, once it is done.
// A chain of sums is thus totalled at any depth with a bounded call stack.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class XTrunk;

struct FormulaRead {
  // A row is its trunk and its name.
  using Row = std::pair<const XTrunk*, std::string>;
  // What totalling a row again needs: its trunk, full name and formula.
  struct Total {
    XTrunk* trunk;
    std::string name;
    std::string formula;
  };

  std::vector<Row> open;
  // Beside `open`, entry for entry.
  std::vector<Total> open_totals;
  // Open rows from this index on are totalled on the call stack; those
  // below it wait for the rows above them.
  std::size_t waiting = 0;
  // A row met past the call stack's share, once the open rows have given up.
  std::optional<Total> deferred;
  std::set<Row> done;
  // Keyed by trunk and the formula's kind, condition and attribute, the
  // fields a share depends on.
  std::map<Row, double> below;
  // Reads whose value depends on which rows are open (a row's own share,
  // a row reading itself, a loop): totals that took one are not kept.
  std::uint64_t open_dependent_reads = 0;
  // Holders keeping the rows totalled from one read to the next.
  int holds = 0;

  bool Holds(const Row& row) const { return open_set_.contains(row); }
  bool Innermost(const Row& row) const { return !open.empty() && open.back() == row; }
  std::size_t OnCallStack() const { return open.size() - waiting; }
  void Open(Row row, Total total);
  // The innermost open row's totalling texts, which it leaves.
  Total CloseInnermost();
  // Forgets everything once the outermost row is done, unless held.
  void Close();

 private:
  std::set<Row> open_set_;
};

// Keeps what reads totalled while it lives, so that reads between which no
// row changes (the rows of a save) total each row once.
class FormulaReadHold {
 public:
  explicit FormulaReadHold(FormulaRead& read) : read_(read) { ++read_.holds; }
  ~FormulaReadHold() {
    if (--read_.holds == 0 && read_.open.empty()) read_.Close();
  }
  FormulaReadHold(const FormulaReadHold&) = delete;
  FormulaReadHold& operator=(const FormulaReadHold&) = delete;

 private:
  FormulaRead& read_;
};
