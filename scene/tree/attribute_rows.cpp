/*
 * Keeps rows in a vector whose erased slots stay as holes, beside a map from each case-folded name
 * to its first slot and row count. Calls by row number go through Slot and calls by name through
 * FirstSlot; either may tidy the storage first, so slots found earlier can become outdated.
 * Renames and swaps mark the map stale, and the next search by name rebuilds it.
 */
#include "scene/tree/attribute_rows.h"

#include <algorithm>
#include <utility>

#include "common/text/heap_string.h"

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return a == b || str_fold_nocase(a) == str_fold_nocase(b);
}

}  // namespace

std::size_t AttributeRows::Slot(int index) const {
  const auto i = static_cast<std::size_t>(index);
  if (holes_ == 0 || i < first_hole_) return i;
  // With holes at slots 3 and 5, row 4 gives 4 + 2 = 6, past the last hole, so it is slot 6. Row 3
  // gives 5, which is not past it, so the holes are closed and slot equals row.
  if (i + static_cast<std::size_t>(holes_) > last_hole_) return i + static_cast<std::size_t>(holes_);
  CloseHoles();
  return i;
}

std::size_t AttributeRows::FirstSlot(const char* name) const {
  if (name == nullptr) return kNone;
  if (stale_) Reindex();
  const auto found = names_.find(str_fold_nocase(name));
  return found != names_.end() ? found->second.first : kNone;
}

int AttributeRows::Find(const char* name) const {
  std::size_t slot = FirstSlot(name);
  if (slot == kNone) return -1;
  if (holes_ == 0 || slot < first_hole_) return static_cast<int>(slot);
  if (slot > last_hole_) return static_cast<int>(slot) - holes_;
  CloseHoles();
  // Closing moved the rows and rebuilt the map, so the slot is looked up again and now equals the
  // row number.
  return static_cast<int>(FirstSlot(name));
}

int AttributeRows::Append(AttributeRow row) {
  if (count() + 4 >= capacity_) capacity_ += 20;
  // A name already present keeps its first slot; a new one gets the slot that push_back is about
  // to fill.
  Named& named = names_.try_emplace(str_fold_nocase(row.name), Named{rows_.size(), 0}).first->second;
  ++named.rows;
  rows_.push_back(std::move(row));
  hole_.push_back(0);
  return count() - 1;
}

void AttributeRows::Set(int index, std::string_view name, std::string_view value, std::string_view formula) {
  AttributeRow& row = rows_[Slot(index)];
  if (!same_name(row.name, name)) stale_ = true;
  row.Set(name, value, formula);
}

void AttributeRows::Swap(int a, int b) {
  // Finding one row may close the holes and so move the other.
  if (holes_ > 0) CloseHoles();
  AttributeRow& first = rows_[Slot(a)];
  AttributeRow& second = rows_[Slot(b)];
  if (!same_name(first.name, second.name)) stale_ = true;
  std::swap(first, second);
}

void AttributeRows::Erase(int index) {
  if (index < 0 || index >= count()) return;
  EraseSlot(Slot(index));
}

bool AttributeRows::EraseFirst(const char* name) {
  const std::size_t slot = FirstSlot(name);
  if (slot == kNone) return false;
  EraseSlot(slot);
  return true;
}

void AttributeRows::EraseSlot(std::size_t slot) {
  AttributeRow& row = rows_[slot];
  // A stale map may count rows under old names, so it is not adjusted but left for Reindex.
  const auto own = stale_ ? names_.end() : names_.find(str_fold_nocase(row.name));
  if (own == names_.end()) {
    stale_ = true;
  } else if (--own->second.rows == 0) {
    names_.erase(own);
  } else if (own->second.first == slot) {
    // The next row of that name becomes the first.
    std::size_t next = slot + 1;
    while (next < rows_.size() && (hole_[next] != 0 || !same_name(rows_[next].name, row.name))) ++next;
    if (next < rows_.size()) own->second.first = next;
    else stale_ = true;
  }
  row = AttributeRow{};
  hole_[slot] = 1;
  // With no holes the two bounds are leftovers from earlier, so the first hole sets both.
  first_hole_ = holes_ == 0 ? slot : std::min(first_hole_, slot);
  last_hole_ = holes_ == 0 ? slot : std::max(last_hole_, slot);
  ++holes_;
}

void AttributeRows::CloseHoles() const {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (hole_[i] == 0) {
      // The test avoids moving a row onto itself.
      if (kept != i) rows_[kept] = std::move(rows_[i]);
      ++kept;
    }
  rows_.resize(kept);
  hole_.assign(kept, 0);
  holes_ = 0;
  Reindex();
}

void AttributeRows::Clear() {
  rows_.clear();
  rows_.shrink_to_fit();
  hole_.clear();
  hole_.shrink_to_fit();
  holes_ = 0;
  capacity_ = 0;
  names_.clear();
  stale_ = false;
}

void AttributeRows::Reindex() const {
  names_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (hole_[i] != 0) continue;
    ++names_.try_emplace(str_fold_nocase(rows_[i].name), Named{i, 0}).first->second.rows;
  }
  stale_ = false;
}
