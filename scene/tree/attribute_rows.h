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

// The rows of one trunk, found by name through an index of each name's
// first row, so that reading or copying many rows stays linear. Rows change
// only through the calls here, which keep the index right.
class AttributeRows {
 public:
  int count() const { return static_cast<int>(rows_.size()); }
  int capacity() const { return capacity_; }
  const AttributeRow& at(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  // First row whose name equals the text ignoring case; -1 none.
  int Find(const char* name) const;
  // Appends a row and returns its index.
  int Append(AttributeRow row);
  // The row's texts as AttributeRow::Set leaves them.
  void Set(int index, std::string_view name, std::string_view value, std::string_view formula);
  void SetValue(int index, std::string value) { rows_[static_cast<std::size_t>(index)].value = std::move(value); }
  void SetFormula(int index, std::string formula) {
    rows_[static_cast<std::size_t>(index)].formula = std::move(formula);
  }
  void SetTrailing(int index, std::string trailing) {
    rows_[static_cast<std::size_t>(index)].trailing = std::move(trailing);
  }
  void Swap(int a, int b);
  void Erase(int index);
  void Clear();

 private:
  void Reindex() const;

  std::vector<AttributeRow> rows_;
  int capacity_ = 0;
  // Each name folded to one case, to its first row. A rename or a swap
  // leaves it to be made again at the next search.
  mutable std::unordered_map<std::string, int> first_;
  mutable bool stale_ = false;
};
