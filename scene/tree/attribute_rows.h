#pragma once
// A trunk's user attributes: name, value and formula (empty means absent),
// kept in order. The array grows by 20 rows whenever count + 4 reaches its
// capacity, so readers that index ahead of the count find cleared rows.

#include <string>
#include <vector>

struct AttributeRow {
  std::string name;
  std::string value;
  std::string formula;
};

class AttributeRows {
 public:
  int count() const { return static_cast<int>(rows_.size()); }
  int capacity() const { return capacity_; }
  AttributeRow& at(int index) { return rows_[static_cast<std::size_t>(index)]; }
  const AttributeRow& at(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  // First row whose name equals the text ignoring case; -1 none.
  int Find(const char* name) const;
  // Appends a row and returns its index.
  int Append(AttributeRow row);
  void Erase(int index);
  void Clear();

 private:
  std::vector<AttributeRow> rows_;
  int capacity_ = 0;
};
