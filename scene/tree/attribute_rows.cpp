#include "scene/tree/attribute_rows.h"

#include <utility>

#include "common/text/heap_string.h"

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return a == b || str_fold_nocase(a) == str_fold_nocase(b);
}

}  // namespace

int AttributeRows::Find(const char* name) const {
  if (name == nullptr) return -1;
  if (stale_) Reindex();
  const auto found = first_.find(str_fold_nocase(name));
  return found != first_.end() ? found->second : -1;
}

int AttributeRows::Append(AttributeRow row) {
  if (count() + 4 >= capacity_) capacity_ += 20;
  first_.try_emplace(str_fold_nocase(row.name), count());
  rows_.push_back(std::move(row));
  return count() - 1;
}

void AttributeRows::Set(int index, std::string_view name, std::string_view value, std::string_view formula) {
  AttributeRow& row = rows_[static_cast<std::size_t>(index)];
  if (!same_name(row.name, name)) stale_ = true;
  row.Set(name, value, formula);
}

void AttributeRows::Swap(int a, int b) {
  AttributeRow& first = rows_[static_cast<std::size_t>(a)];
  AttributeRow& second = rows_[static_cast<std::size_t>(b)];
  if (!same_name(first.name, second.name)) stale_ = true;
  std::swap(first, second);
}

void AttributeRows::Erase(int index) {
  if (index < 0 || index >= count()) return;
  const std::string key = str_fold_nocase(at(index).name);
  rows_.erase(rows_.begin() + index);
  if (stale_) return;
  // The rows after it move up; when it was its name's first row, the next
  // row of that name (if any) becomes the first.
  const auto own = first_.find(key);
  const bool was_first = own != first_.end() && own->second == index;
  if (was_first) first_.erase(own);
  for (auto& entry : first_)
    if (entry.second > index) --entry.second;
  if (!was_first) return;
  for (int i = index; i < count(); ++i) {
    if (same_name(at(i).name, key)) {
      first_.emplace(key, i);
      return;
    }
  }
}

void AttributeRows::Clear() {
  rows_.clear();
  rows_.shrink_to_fit();
  capacity_ = 0;
  first_.clear();
  stale_ = false;
}

void AttributeRows::Reindex() const {
  first_.clear();
  for (int i = 0; i < count(); ++i) first_.try_emplace(str_fold_nocase(at(i).name), i);
  stale_ = false;
}
