// Condition lists evaluated on one trunk, and the items they select.
#include <string>

#include "common/rules/condition.h"
#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "scene/tree/xtrunk.h"

namespace {

// Expressions may put blanks around their operators ("a .eq. 1").
std::string trimmed(const char* text) {
  const std::string_view t(text != nullptr ? text : "");
  const std::size_t first = t.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(t.substr(first, t.find_last_not_of(" \t") - first + 1));
}

bool compare_by_code(int code, const std::string& t, const std::string& v) {
  if (code >= 1 && code <= 6) {
    const double a = text_to_double(t);
    const double b = text_to_double(v);
    switch (code) {
      case 1: return a == b;
      case 2: return a != b;
      case 3: return a >= b;
      case 4: return a > b;
      case 5: return a <= b;
      default: return a < b;
    }
  }
  const int c = str_compare_nocase(t.c_str(), v.c_str());
  switch (code) {
    case 11: return c == 0;
    case 12: return c != 0;
    case 13: return c >= 0;
    case 14: return c > 0;
    case 15: return c <= 0;
    case 16: return c < 0;
    default: return false;
  }
}

}  // namespace

int XTrunk::MatchCondition(const CondList* list, int index) {
  if (list == nullptr) return 0;
  if (index < 0 || index >= list->count) return number == list->trunk_id ? 1 : 0;
  const std::string a = trimmed(list->names[index]);
  const std::string v = trimmed(list->values[index]);
  if ((parent == nullptr && str_compare_nocase(a.c_str(), "#top") == 0) || a == "*") return 1;
  if (a.empty()) return number == list->trunk_id ? 1 : 0;
  std::string t(2400, '\0');
  if (GetAttribute(a.c_str(), t.data(), static_cast<int>(t.size())) == -99) return 0;
  if (v == "*") return 1;
  return compare_by_code(list->ops[index], t.c_str(), v) ? 1 : 0;
}

int XTrunk::MatchConditions(const CondList* list) {
  if (list == nullptr) return 0;
  if (list->count <= 0) return number == list->trunk_id ? 1 : 0;
  int r = MatchCondition(list, 0);
  for (int i = 1; i < list->count; ++i) {
    const int c = MatchCondition(list, i);
    r = list->joins[i] == 1 ? r * c : r + c;
  }
  return r != 0 ? 1 : 0;
}

int XTrunk::ResolveItemSelector(const CondList* list) const {
  if (list == nullptr) return 0;
  const char* selector = list->text;
  if (selector == nullptr || *selector == '\0') return number == list->trunk_id ? list->item_id : 0;
  if (str_compare_nocase(selector, "trunk") == 0) return 0;
  if (std::string_view(selector) == "*") return -item_count();
  const int found = FindItemByName(selector, 1);
  return found > 0 ? found : -1;
}
