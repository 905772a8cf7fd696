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
//
// Rows that read one another in a ring (found as the strongly connected
// rows of the reads, each open row keeping the shallowest open row it
// reaches) are a loop: their totals would grow at every read, so they
// keep their stored values and are never written.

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
  // Readings of a file met inside a reading of the same file (a reference
  // cycle) by the totals under way: a total whose scope holds one keeps
  // its stored value, which the file it is written to would feed back.
  std::uint64_t cycle_reads = 0;
  // Holders keeping the rows totalled from one read to the next.
  int holds = 0;

  bool Holds(const Row& row) const { return open_index_.contains(row); }
  bool Innermost(const Row& row) const { return !open.empty() && open.back() == row; }
  std::size_t OnCallStack() const { return open.size() - waiting; }
  void Open(Row row, Total total);
  // The innermost row reads an open row that is not itself: a loop.
  void MeetOpen(const Row& row);
  // The innermost row reads a row already totalled; true when that row is
  // in a loop still open here, which the reader then belongs to.
  bool MeetDone(const Row& row);
  // The innermost row is totalled: it leaves, done; true when it is in a
  // loop (it keeps its stored value).
  bool Finish();
  // The innermost open row's totalling texts, which it leaves to be
  // totalled anew.
  Total CloseInnermost();
  // Forgets everything once the outermost row is done, unless held.
  void Close();

 private:
  struct Opened {
    Total total;
    // The shallowest open row this one reaches, as an index into `open`.
    std::size_t reach;
    // A row above reaches this one.
    bool reached = false;
  };
  // Where a row in a loop reached when it was done: the open row at that index.
  struct LoopReach {
    std::size_t index;
    Row row;
  };
  void Reach(std::size_t index);
  Row CloseInnermostRow();
  // Beside `open`, entry for entry.
  std::vector<Opened> opened_;
  std::map<Row, std::size_t> open_index_;
  std::map<Row, LoopReach> loop_reach_;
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
