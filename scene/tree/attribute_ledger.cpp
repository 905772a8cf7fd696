// Reading and writing a trunk's attribute ledger: system keys and user rows.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text/decimal_parse.h"
#include "common/text/free_swap.h"
#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/formula_contribution.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/xtrunk.h"

namespace {

// Cuts the text to fit and always terminates it: a buffer of 4 takes "abc" from "abcdef".
void copy_out(char* buffer, int size, std::string_view text) {
  if (buffer == nullptr || size <= 0) return;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Building a std::string from a null pointer is undefined, so null is mapped to empty here.
std::string or_empty(const char* text) { return text != nullptr ? text : ""; }

// The zeroed slots matter: GetAttributeTable tells by a null entry that a key has no text yet.
char** new_text_array(int count) {
  return static_cast<char**>(std::calloc(static_cast<std::size_t>(count), sizeof(char*)));
}

// A user row's value after its formula: sum/count formulas are evaluated by
// the view over their scope; every other formula keeps the value, so only
// those reach the view. The row is found again by name afterwards, since
// the evaluation recomputes other trunks (and, through a scope holding this
// trunk, may remove rows here).
int reevaluate_row(XTrunk& trunk, int row) {
  const AttributeRow& r = trunk.attributes.at(row);
  if (trunk.view == nullptr || is_sum_or_count_formula(r.formula.c_str()) == 0) return row;
  // The row is copied because its reference may dangle once the evaluation removes or moves rows.
  // The index returned can therefore differ from the one passed in, and is negative if the row has
  // gone.
  const AttributeRow copy = r;
  std::string value = trunk.view->EvaluateAttributeCalc(copy.value, &trunk, copy.name.c_str(), copy.formula.c_str());
  const int found = trunk.attributes.Find(copy.name.c_str());
  if (found >= 0) trunk.attributes.SetValue(found, std::move(value));
  return found;
}

// Stores a user row's texts and marks the trunk modified.
int store_row(XTrunk& trunk, int row, const char* name, const char* value, const char* formula) {
  trunk.attributes.Set(row, or_empty(name), or_empty(value), or_empty(formula));
  if (trunk.view != nullptr) trunk.view->MarkModified(&trunk);
  return row;
}

// The value under a name, where it stands: a system key's text is made in
// `key_text`, a row's stays in the ledger (a buffer takes only what fits
// of a long one). The result as GetAttribute's.
int look_up(XTrunk& trunk, const char* name, std::string& key_text, std::string_view* value) {
  const int key = system_key_index(name);
  if (key >= 0) {
    key_text = system_key_value(trunk, key);
    *value = key_text;
    return -1;
  }
  int row = trunk.attributes.Find(name);
  if (row >= 0) row = reevaluate_row(trunk, row);
  if (row < 0) {
    *value = "-";
    return -99;
  }
  *value = trunk.attributes.at(row).value;
  return row;
}

}  // namespace

int XTrunk::GetAttribute(const char* name, char* buffer, int size) {
  std::string key_text;
  std::string_view value;
  const int found = look_up(*this, name, key_text, &value);
  copy_out(buffer, size, value);
  return found;
}

int XTrunk::GetAttribute(const char* name, std::string* value) {
  std::string key_text;
  std::string_view found_value;
  const int found = look_up(*this, name, key_text, &found_value);
  value->assign(found_value);
  return found;
}

// Returns a pointer without copying and without re-evaluating formulas. Integer keys are written
// into number_text, so the next such call overwrites the earlier result. Null means no such row,
// whereas an unset system key gives an empty text.
const char* XTrunk::GetAttributeText(const char* name) {
  const int key = system_key_index(name);
  if (key >= 0 && system_key_is_integer(key)) {
    std::snprintf(number_text, sizeof number_text, "%s", system_key_value(*this, key).c_str());
    return number_text;
  }
  if (key >= 0) {
    const COBJECTA& r = head_record();
    // The position in this table is the system key index, so its order has to match the key
    // numbering.
    const char* texts[] = {nullptr, r.type, r.party, r.name, r.frefer, r.frmode, nullptr, r.layer, nullptr, r.group};
    return texts[key] != nullptr ? texts[key] : "";
  }
  const int row = attributes.Find(name);
  return row >= 0 ? attributes.at(row).value.c_str() : nullptr;
}

int XTrunk::AttributeEquals(const char* name, const char* value) {
  // The id is compared as a number, so differences in how the digits are written do not count.
  if (system_key_index(name) == kKeyId) return id == text_to_int(or_empty(value)) ? 1 : 0;
  std::string text(2400, '\0');
  // The missing case is tested by result code because look-up fills in "-", which would otherwise
  // equal a requested value of "-".
  if (GetAttribute(name, text.data(), static_cast<int>(text.size())) == -99) return 0;
  return str_compare_nocase(text.c_str(), value != nullptr ? value : "") == 0 ? 1 : 0;
}

// Builds three parallel arrays, system keys first and user rows after them. The caller owns them
// and releases them through FreeAttributeTable with the returned count.
int XTrunk::GetAttributeTable(char*** names, char*** values, char*** formulas) {
  // Recalculation comes before counting, since it can remove rows and the arrays are sized from
  // the count.
  RecalculateAttributes();
  const int count = kSystemKeyCount + attributes.count();
  char** n = new_text_array(count);
  char** v = new_text_array(count);
  char** f = new_text_array(count);
  for (int key = 0; key < kSystemKeyCount; ++key) {
    n[key] = str_set(nullptr, system_key_name(key));
    const std::string value = system_key_value(*this, key);
    // The reference path is given relative to this trunk when the view can supply it; a null
    // result falls back to the stored text.
    if (key == kKeyFrefer && view != nullptr) v[key] = view->RelativeReferencePath(nullptr, value.c_str(), this);
    if (v[key] == nullptr) v[key] = str_set(nullptr, value.c_str());
    f[key] = str_set(nullptr, "");
  }
  for (int i = 0; i < attributes.count(); ++i) {
    const AttributeRow& row = attributes.at(i);
    n[kSystemKeyCount + i] = str_set(nullptr, row.name.c_str());
    v[kSystemKeyCount + i] = str_set(nullptr, row.value.c_str());
    f[kSystemKeyCount + i] = str_set(nullptr, row.formula.c_str());
  }
  *names = n;
  *values = v;
  *formulas = f;
  return count;
}

// Each text is freed before the array that holds it, and a null array is skipped.
void XTrunk::FreeAttributeTable(char** names, char** values, char** formulas, int count) {
  for (char** array : {names, values, formulas}) {
    if (array == nullptr) continue;
    for (int i = 0; i < count; ++i) free_null(array[i]);
    free_null(array);
  }
}

// Returns -1 for a system key, -2 for an empty name or a missing row that may not be added, and
// otherwise the row's index. Only an append of exactly 1 creates a row.
int XTrunk::PutAttribute(const char* name, const char* value, const char* formula, int append) {
  const int key = system_key_index(name);
  if (key >= 0) {
    system_key_store(*this, key, value);
    // The reader stores keys through its own path: a store here is an edit.
    if (view != nullptr) view->MarkModified(this);
    return -1;
  }
  if (name == nullptr || *name == '\0') return -2;
  int row = attributes.Find(name);
  if (row < 0) {
    if (append != 1) return -2;
    // The blank row exists only to obtain an index; store_row fills it the same way as an existing
    // one.
    row = attributes.Append({name, "", "", ""});
  }
  return store_row(*this, row, name, value, formula);
}

int XTrunk::PutAttributeIfEmpty(const char* name, const char* value, const char* formula) {
  if (view != nullptr) view->MarkModified(this);
  const int key = system_key_index(name);
  if (key >= 0) {
    if (system_key_empty(*this, key)) system_key_store(*this, key, value);
    return -1;
  }
  if (name == nullptr || *name == '\0') return -2;
  int row = attributes.Find(name);
  if (row < 0) row = attributes.Append({name, "", "", ""});
  // Only the value decides: a row with a formula but no value has both replaced. A row appended
  // just above is blank and so is always filled.
  if (attributes.at(row).value.empty()) {
    attributes.Set(row, name, or_empty(value), or_empty(formula));
    if (view != nullptr) view->MarkModified(this);
  }
  return row;
}

int XTrunk::RemoveAttribute(const char* name) {
  attributes.Erase(attributes.Find(name));
  return attributes.count();
}

void XTrunk::DeleteAttributeAt(int index) { attributes.Erase(index); }

void XTrunk::ClearAttributes() { attributes.Clear(); }

void XTrunk::CopyAttributesFrom(XTrunk* source) {
  // Copying from itself would clear the rows before they were read.
  if (source == nullptr || source == this) return;
  ClearAttributes();
  char** names = nullptr;
  char** values = nullptr;
  char** formulas = nullptr;
  const int count = source->GetAttributeTable(&names, &values, &formulas);
  // System keys go by index and keep this trunk's id or name where the source's is empty.
  for (int key = 0; key < kSystemKeyCount && key < count; ++key) SetAttributeAt(key, names[key], values[key], formulas[key]);
  // A repeated name updates its first row.
  for (int i = kSystemKeyCount; i < count; ++i) PutAttribute(names[i], values[i], formulas[i], 1);
  FreeAttributeTable(names, values, formulas, count);
  // Trailing texts are not part of the table, so a second pass attaches them by name once the rows
  // exist.
  for (int i = 0; i < source->attributes.count(); ++i) {
    const AttributeRow& from = source->attributes.at(i);
    const int row = from.trailing.empty() ? -1 : attributes.Find(from.name.c_str());
    if (row >= 0) attributes.SetTrailing(row, from.trailing);
  }
  // The system keys came through SetAttributeAt, which leaves the mark to
  // its caller.
  if (view != nullptr) view->MarkModified(this);
}

// Sorts in place by name without regard to case and returns where the followed row ended up. For
// c, a, b with follow 0, the swaps give a, c, b and then a, b, c, moving follow to 1 and then 2.
int XTrunk::SortAttributes(int follow) {
  const int n = attributes.count();
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const AttributeRow& a = attributes.at(i);
      const AttributeRow& b = attributes.at(j);
      // A row named "#new item" is not pulled forward from position j, whatever its name compares
      // to.
      if (str_compare_nocase(b.name.c_str(), "#new item") == 0) continue;
      if (str_compare_nocase(a.name.c_str(), b.name.c_str()) <= 0) continue;
      attributes.Swap(i, j);
      if (follow == i) follow = j;
      else if (follow == j) follow = i;
    }
  }
  return follow;
}

int XTrunk::RecalculateAttributes() {
  // Computed attributes are refreshed first, so the sums and counts below are evaluated after
  // them.
  UpdateComputedAttributes();
  for (int i = 0; i < attributes.count(); ++i) reevaluate_row(*this, i);
  return attributes.count();
}

void XTrunk::TotalSumRows() {
  // By name: a total may remove rows of this trunk ("[imagearea]").
  std::vector<std::string> names;
  for (int i = 0; i < attributes.count(); ++i)
    if (is_sum_or_count_formula(attributes.at(i).formula.c_str()) != 0) names.push_back(attributes.at(i).name);
  for (const std::string& name : names) {
    const int row = attributes.Find(name.c_str());
    // A name whose row was removed by an earlier total is no longer found and is passed over.
    if (row >= 0) reevaluate_row(*this, row);
  }
}
