/*
 * Counts, for each folded name, how many trunks bear it, and brings those counts up to date only
 * when an answer is needed. Made and Renamed just queue a trunk; InUse and LowestMaybeFree first
 * run ReadMarked, which moves the trunk's count from its old name to its current one. Gone takes
 * the count away at once, and a count that falls to zero can pull the lowest free counter back
 * down.
 */
#include "xview/core/trunk_name_index.h"

#include <charconv>
#include <utility>

#include "common/text/heap_string.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace {

// The folded name when a made name could equal it, else "".
std::string kept_form(const char* name) {
  // The second character is read only after a leading z, so an empty name never reads past its
  // terminating zero.
  if (name == nullptr || (name[0] != 'z' && name[0] != 'Z') || name[1] != '-') return {};
  return str_fold_nocase(name);
}

}  // namespace

void TrunkNameIndex::Made(const XTrunk* trunk) {
  Entry& entry = trunks_[trunk];
  entry.marked = true;
  marked_.push_back(trunk);
}

void TrunkNameIndex::Renamed(const XTrunk* trunk) {
  const auto found = trunks_.find(trunk);
  if (found == trunks_.end() || found->second.marked) return;
  found->second.marked = true;
  marked_.push_back(trunk);
}

void TrunkNameIndex::Gone(const XTrunk* trunk) {
  const auto found = trunks_.find(trunk);
  if (found == trunks_.end()) return;
  Uncount(found->second.kept);
  trunks_.erase(found);
}

bool TrunkNameIndex::InUse(std::string_view name) {
  ReadMarked();
  return bearers_.contains(str_fold_nocase(name));
}

int TrunkNameIndex::LowestMaybeFree(std::string_view prefix) {
  ReadMarked();
  std::string folded = str_fold_nocase(prefix);
  if (folded != prefix_) {
    prefix_ = std::move(folded);
    lowest_maybe_free_ = 0;
  }
  return lowest_maybe_free_;
}

void TrunkNameIndex::ReadMarked() {
  std::vector<const XTrunk*> unread;
  for (const XTrunk* trunk : marked_) {
    const auto found = trunks_.find(trunk);
    // The queue can still hold a trunk that Gone dropped, so the lookup comes before any use of
    // the pointer.
    if (found == trunks_.end() || !found->second.marked) continue;
    // Its constructor has not made its head item yet.
    if (trunk->item_count() == 0) {
      unread.push_back(trunk);
      continue;
    }
    Entry& entry = found->second;
    std::string kept = kept_form(trunk->head_record().name);
    if (kept != entry.kept) {
      Uncount(entry.kept);
      Count(kept);
      entry.kept = std::move(kept);
    }
    entry.marked = false;
  }
  marked_ = std::move(unread);
}

void TrunkNameIndex::Count(const std::string& folded) {
  if (!folded.empty()) ++bearers_[folded];
}

void TrunkNameIndex::Uncount(const std::string& folded) {
  if (folded.empty()) return;
  const auto found = bearers_.find(folded);
  if (found == bearers_.end() || --found->second > 0) return;
  bearers_.erase(found);
  // A counter of the current prefix is free again.
  if (prefix_.empty() || !folded.starts_with(prefix_)) return;
  const char* digits = folded.data() + prefix_.size();
  const char* end = folded.data() + folded.size();
  unsigned long long counter = 0;  // digits only, no sign
  const auto [stop, error] = std::from_chars(digits, end, counter);
  // With prefix "z-" and the lowest counter at 7, the last "z-03" going gives 3. "z-12" is not
  // lower and "z-03b" is not digits to its end, so both leave 7.
  if (error == std::errc() && stop == end && counter < static_cast<unsigned long long>(lowest_maybe_free_))
    lowest_maybe_free_ = static_cast<int>(counter);
}
