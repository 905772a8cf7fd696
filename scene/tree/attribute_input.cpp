// Attribute values as users enter them: in the attribute window, the
// spreadsheet exchange, scripts, clipboard texts and "atr" lines.
#include <string>
#include <string_view>

#include "common/text/heap_string.h"
#include "scene/host/scene_host.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/system_keys.h"
#include "scene/tree/xtrunk.h"

namespace {

// Only the prefix length is compared, so a longer text such as "#delete" also counts as starting
// with "#del".
bool starts_nocase(const std::string& text, const char* prefix) {
  return str_compare_nocase_n(text.c_str(), prefix, static_cast<int>(std::char_traits<char>::length(prefix))) == 0;
}

}  // namespace

void XTrunk::SetAttribute(const char* name, const char* value, const char* formula,
                          std::string_view trailing) {
  if (name == nullptr || *name == '\0') return;
  std::string n = name;
  std::string v = value != nullptr ? value : "";
  std::string f = formula != nullptr ? formula : "";
  // A spreadsheet unit column sets the formula and keeps the value.
  if (n.size() > 5 && n.ends_with(".unit")) {
    n.resize(n.size() - 5);
    f = v;
    v = "#=";
  }
  // A spreadsheet-quoted formula.
  if (f.size() >= 2 && (f[0] == '\'' || f[0] == '"') && f[1] == '=') f.erase(0, 1);
  const bool remove = starts_nocase(v, "#del");
  const bool keep_value = v.starts_with("#=");
  const bool keep_formula = f.starts_with("#=");

  const int key = system_key_index(n.c_str());
  // System keys have no formula or trailing text here, so both are dropped. "#=" leaves the key as
  // it is.
  if (key >= 0) {
    if (remove) system_key_clear(*this, key);
    else if (!keep_value) system_key_store(*this, key, v.c_str());
    return;
  }
  // By name, not by row number: a model line may erase many rows in turn.
  if (remove) {
    attributes.EraseFirst(n.c_str());
    return;
  }
  // An empty formula or trailing text leaves the stored one alone, but an empty value does
  // overwrite.
  const bool found = attributes.EditFirst(n.c_str(), [&](std::string& value, std::string& formula, std::string& kept) {
    if (!keep_value) value = v;
    if (!f.empty() && !keep_formula) formula = f;
    if (!trailing.empty()) kept = trailing;
  });
  if (found) return;
  // A new row has no old value to keep, so "#=" counts as empty, and a row with neither value nor
  // formula is not created.
  if (keep_value) v.clear();
  if (v.empty() && f.empty()) return;
  const int added = PutAttribute(n.c_str(), v.c_str(), f.c_str(), 1);
  if (added >= 0) attributes.SetTrailing(added, std::string(trailing));
}

// Indexes run through the system keys first and then the user rows, the same order
// GetAttributeTable writes.
int XTrunk::SetAttributeAt(int index, const char* name, const char* value, const char* formula) {
  const std::string v = value != nullptr ? value : "";
  if (index >= 0 && index < kSystemKeyCount) {
    // An empty text cannot blank the id or the name; other system keys accept it.
    const bool empty_keeps = index == kKeyId || index == kKeyName;
    if (!(empty_keeps && v.empty())) system_key_store(*this, index, v.c_str());
    return 1;
  }
  const int row = index - kSystemKeyCount;
  // An index outside the rows falls back to storing by name, which updates a row of that name or
  // appends one.
  if (row < 0 || row >= attributes.count()) {
    PutAttribute(name, value, formula, 1);
    return 1;
  }
  if (name == nullptr || *name == '\0') {
    DeleteAttributeAt(row);
    return 1;
  }
  // Renaming a row to a name another row holds is refused with 0, and nothing is changed.
  const int other = attributes.Find(name);
  if (other >= 0 && other != row) return 0;
  attributes.Set(row, name, v, formula != nullptr ? formula : "");
  return 1;
}
