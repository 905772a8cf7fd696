#pragma once
// The names a view's trunks bear, for unique names made in constant time:
// a search of every trunk for each candidate made a model of unnamed
// trunks quadratic to read.
//
// The index never calls a name free that a trunk bears, whatever path
// changed it: it holds every trunk from its constructor to its destructor,
// and a record's name changes only through its own setters, each of which
// names the record's trunk (its head record holds the trunk's name). Such
// a trunk is only marked; its head record is read again before the next
// answer, so a change in the middle of building a trunk is never read.
//
// Only names that begin "z-" (any case) are kept, the only ones a made
// name can equal.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class XTrunk;

class TrunkNameIndex {
 public:
  void Made(const XTrunk* trunk);
  // A trunk that is not held (gone already) is left alone.
  void Renamed(const XTrunk* trunk);
  void Gone(const XTrunk* trunk);

  // Whether a trunk's head record bears the name, ignoring case; the name
  // begins "z-".
  bool InUse(std::string_view name);
  // The lowest counter whose name, prefix then the counter as "%02d", may
  // be free: every lower one is in use. Counters below it that names leave
  // make it lower again.
  int LowestMaybeFree(std::string_view prefix);
  // A made name was handed out with that counter.
  void HandedOut(int counter) { lowest_maybe_free_ = counter; }

 private:
  struct Entry {
    std::string kept;  // the folded name counted for the trunk; "" none
    bool marked = true;
  };
  void ReadMarked();
  void Count(const std::string& folded);
  void Uncount(const std::string& folded);

  std::unordered_map<const XTrunk*, Entry> trunks_;
  std::unordered_map<std::string, int> bearers_;  // folded name -> trunks
  std::vector<const XTrunk*> marked_;
  std::string prefix_;  // folded prefix of LowestMaybeFree
  int lowest_maybe_free_ = 0;
};
