// "=calc" attributes recomputed from the trunk's items, and the removal of
// "[imagearea]" rows; recomputation never marks the trunk modified.
#include <cstdio>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/area_attribute.h"
#include "scene/tree/formula_fields.h"
#include "scene/tree/xtrunk.h"

namespace {

bool is(const std::string& word, const char* text) { return str_compare_nocase(word.c_str(), text) == 0; }

}  // namespace

// Returns the first other item bearing the elder's name, ignoring case. The search starts at 1, so
// 0 is free to mean that there is no such item.
int XTrunk::GetItemElderIndex(int index) const {
  const XLeaves* it = item(index);
  if (it == nullptr) return 0;
  const char* elder = it->record().elder_name;
  if (elder == nullptr || *elder == '\0') return 0;
  for (int i = 1; i < item_count(); ++i)
    if (i != index && str_compare_nocase(item(i)->record().name, elder) == 0) return i;
  return 0;
}

void XTrunk::UpdateComputedAttributes() {
  // The earlier state is put back afterwards, so a caller that had already suppressed marking
  // keeps it suppressed.
  const bool suppressed = view != nullptr && view->MarkSuppressed();
  if (view != nullptr) view->SetMarkSuppressed(true);
  // Going from the end, an erasure shifts only rows already visited.
  for (int i = attributes.count() - 1; i >= 0; --i)
    if (is(attributes.at(i).formula, "[imagearea]")) attributes.Erase(i);
  if (view != nullptr) view->SetMarkSuppressed(suppressed);

  for (int row = 0; row < attributes.count(); ++row) {
    // Each share of a total comes here: rows of other kinds are not split.
    const std::string_view kind = formula_kind(attributes.at(row).formula);
    // The length is tested first because the kind is a view into the formula, not a terminated
    // string of its own.
    if (kind.size() != 5 || str_compare_nocase_n(kind.data(), "=calc", 5) != 0) continue;
    const std::string formula = attributes.at(row).formula;
    const std::vector<std::string> fields = formula_fields(formula);
    if (fields.size() < 2) continue;
    if (formula.size() > kAreaFormulaMax) {
      std::fprintf(stderr, "formula of \"%s\" refused: longer than %zu bytes\n", attributes.at(row).name.c_str(),
                   kAreaFormulaMax);
      continue;
    }
    const std::string& word = fields[1];
    const int decimals = formula_decimals(formula_field(fields, 2));
    double value = 0;
    if (is(word, "area")) {
      // The rest after "=calc;" and "area;".
      const std::size_t first = formula.find(';');
      // In "=calc;area;x" the separators are at 5 and 10, so the text from 11, "x", is passed on.
      // Without a second separator the rest is empty.
      const std::size_t second = formula.find(';', first + 1);
      ComputeAreaAttribute(row, second == std::string::npos ? "" : formula.c_str() + second + 1);
      continue;
    }
    if (is(word, "volume")) {
      for (int i = 1; i < item_count(); ++i) value += item(i)->volume;
      // A sum of 2,500,000,000 becomes 2.5 before rounding to the decimals in the formula's third
      // field.
      value /= 1e9;
    } else if (is(word, "length")) {
      for (int i = 1; i < item_count(); ++i) {
        // Length is not summed: the first item without an elder supplies it, and if every item has
        // one the value stays 0.
        if (GetItemElderIndex(i) != 0) continue;
        value = item(i)->length / 1000;
        break;
      }
    } else if (is(word, "surface")) {
      for (int i = 1; i < item_count(); ++i) value += item(i)->face_area;
      value /= 1e6;
    } else {
      // An unknown word leaves the row's present value alone.
      continue;
    }
    // Only the value is replaced; the formula stays, so the row can be computed again.
    attributes.SetValue(row, format_decimals(decimals, value));
  }
}
