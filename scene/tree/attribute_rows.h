#pragma once
// A trunk's user attributes: name, value and formula (empty means absent),
// kept in order, each with the text a model line held after its formula,
// which the program does not read but writes back. The stated capacity
// grows by 20 rows whenever count + 4 reaches it; the storage itself grows
// geometrically, so appending many rows stays linear.

#include <string>
#include <string_view>
#include <unordered_map>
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

// The first row of each name ignoring case, for writes of many rows that
// would otherwise search the rows once per row. It follows only the rows
// added through it.
class AttributeNameIndex {
 public:
  // -1 when no row added bears the name.
  int Find(std::string_view name) const;
  // Records the row under its name unless an earlier row bears it.
  void Add(std::string_view name, int row);

 private:
  std::unordered_map<std::string, int> first_;
};
