#include "scene/tree/attribute_rows.h"

#include "common/text/heap_string.h"

int AttributeRows::Find(const char* name) const {
  if (name == nullptr) return -1;
  for (int i = 0; i < count(); ++i)
    if (str_compare_nocase(at(i).name.c_str(), name) == 0) return i;
  return -1;
}

int AttributeRows::Append(AttributeRow row) {
  if (count() + 4 >= capacity_) capacity_ += 20;
  rows_.push_back(std::move(row));
  return count() - 1;
}

void AttributeRows::Erase(int index) {
  if (index < 0 || index >= count()) return;
  rows_.erase(rows_.begin() + index);
}

void AttributeRows::Clear() {
  rows_.clear();
  rows_.shrink_to_fit();
  capacity_ = 0;
}

int AttributeNameIndex::Find(std::string_view name) const {
  const auto found = first_.find(str_fold_nocase(name));
  return found != first_.end() ? found->second : -1;
}

void AttributeNameIndex::Add(std::string_view name, int row) { first_.try_emplace(str_fold_nocase(name), row); }
