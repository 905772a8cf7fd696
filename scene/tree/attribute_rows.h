#pragma once
// A trunk's user attributes: name, value and formula (empty means absent),
// kept in order, each with the text a model line held after its formula,
// which the program does not read but writes back. The array grows by 20 rows whenever count + 4 reaches its
// capacity, so readers that index ahead of the count find cleared rows.

#include <string>
#include <string_view>
#include <vector>

struct AttributeRow {
  std::string name;
  std::string value;
  std::string formula;
  std::string trailing;

  // A new value keeps the trailing text: it belongs to the attribute.
  void Set(std::string_view n, std::string_view v, std::string_view f) {
    name = n;
    value = v;
    formula = f;
  }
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
