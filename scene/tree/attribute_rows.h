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
//
// An erased row stays in the storage as a hole until a row number needs
// it gone: a model line may erase half of a trunk's many rows one by one,
// and moving the later rows up for each would make that quadratic. Row
// numbers below the first hole and above the last one are known without
// closing the holes, and the calls by name never need them closed.
class AttributeRows {
 public:
  int count() const { return static_cast<int>(rows_.size()) - holes_; }
  int capacity() const { return capacity_; }
  const AttributeRow& at(int index) const { return rows_[Slot(index)]; }
  // First row whose name equals the text ignoring case; -1 none.
  int Find(const char* name) const;
  // Appends a row and returns its index.
  int Append(AttributeRow row);
  // The row's texts as AttributeRow::Set leaves them.
  void Set(int index, std::string_view name, std::string_view value, std::string_view formula);
  void SetValue(int index, std::string value) { rows_[Slot(index)].value = std::move(value); }
  void SetFormula(int index, std::string formula) { rows_[Slot(index)].formula = std::move(formula); }
  void SetTrailing(int index, std::string trailing) { rows_[Slot(index)].trailing = std::move(trailing); }
  void Swap(int a, int b);
  void Erase(int index);
  // Erases the first row of the name (ignoring case); whether there was one.
  bool EraseFirst(const char* name);
  // Hands the value, formula and trailing text of the first row of the name
  // (ignoring case) to edit(value, formula, trailing); whether there was one.
  template <class Edit>
  bool EditFirst(const char* name, Edit&& edit) {
    const std::size_t slot = FirstSlot(name);
    if (slot == kNone) return false;
    AttributeRow& row = rows_[slot];
    edit(row.value, row.formula, row.trailing);
    return true;
  }
  void Clear();

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  struct Named {
    std::size_t first;  // storage slot of the name's first row
    int rows;           // rows bearing the name
  };

  // The storage slot of row `index`, closing the holes when they lie
  // between the rows before it.
  std::size_t Slot(int index) const;
  // The storage slot of the name's first row, or kNone.
  std::size_t FirstSlot(const char* name) const;
  void EraseSlot(std::size_t slot);
  void CloseHoles() const;
  void Reindex() const;

  // Rows and holes in storage order; held mutable because reading a row by
  // its number may close the holes first, which changes no row.
  mutable std::vector<AttributeRow> rows_;
  mutable std::vector<char> hole_;
  mutable int holes_ = 0;
  mutable std::size_t first_hole_ = 0;
  mutable std::size_t last_hole_ = 0;
  int capacity_ = 0;
  // Each name folded to one case. A rename or a swap leaves it to be made
  // again at the next search.
  mutable std::unordered_map<std::string, Named> names_;
  mutable bool stale_ = false;
};
