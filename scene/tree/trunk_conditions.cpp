// Condition lists evaluated on one trunk, and the items they select.
#include <map>
#include <optional>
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
  // For a tab followed by "a b" and a blank, first is 1 and the last position 3, so three
  // characters are kept and the inner blank stays.
  return std::string(t.substr(first, t.find_last_not_of(" \t") - first + 1));
}

// A trunk's value under one name, as a 2,400-byte buffer takes it.
struct NamedValue {
  bool found = false;
  std::string text;
  std::optional<double> number;

  // Converts at the first numeric comparison, so values compared only as text are never parsed.
  double Number() {
    if (!number) number = text_to_double(text);
    return *number;
  }
};

// The values an evaluation names, each read and converted once however
// many terms name it: a condition of many terms over a long value costs
// its terms plus the value, not their product.
class ValueReader {
 public:
  // A reader lives for one match call, so a later evaluation sees changed attributes.
  explicit ValueReader(XTrunk& trunk) : trunk_(trunk) {}

  NamedValue& Read(const std::string& name) {
    // An entry is fresh only on its first insertion. Map nodes do not move, so the returned
    // reference stays valid while more names are read.
    auto [at, fresh] = values_.try_emplace(name);
    if (fresh) {
      std::string buffer(2400, '\0');
      // A result of -99 is taken as an attribute that does not exist; an empty value still counts
      // as found.
      at->second.found = trunk_.GetAttribute(name.c_str(), buffer.data(), static_cast<int>(buffer.size())) != -99;
      at->second.text = buffer.c_str();
    }
    return at->second;
  }

 private:
  XTrunk& trunk_;
  std::map<std::string, NamedValue, std::less<>> values_;
};

// Codes 1 to 6 compare as numbers, 11 to 16 as text ignoring case, and other codes never match.
// "10" against "9" is greater under code 4 but not under 14, where "1" sorts before "9".
bool compare_by_code(int code, NamedValue& t, const std::string& v) {
  if (code >= 1 && code <= 6) {
    const double a = t.Number();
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
  const int c = str_compare_nocase(t.text.c_str(), v.c_str());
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

int match_term(const XTrunk& trunk, const CondList& list, int index, ValueReader& values) {
  // A term without an index in the list, or below with a blank name, asks only whether this is the
  // list's own trunk.
  if (index < 0 || index >= list.count) return trunk.number == list.trunk_id ? 1 : 0;
  const std::string a = trimmed(list.names[index]);
  // "#top" matches a trunk without a parent; on other trunks it is read like an ordinary attribute
  // name.
  if ((trunk.parent == nullptr && str_compare_nocase(a.c_str(), "#top") == 0) || a == "*") return 1;
  if (a.empty()) return trunk.number == list.trunk_id ? 1 : 0;
  NamedValue& t = values.Read(a);
  // An absent attribute fails under every operator, "not equal" included. Coming before the "*"
  // test, this makes a value of "*" mean that the attribute exists.
  if (!t.found) return 0;
  const std::string v = trimmed(list.values[index]);
  if (v == "*") return 1;
  return compare_by_code(list.ops[index], t, v) ? 1 : 0;
}

}  // namespace

int XTrunk::MatchCondition(const CondList* list, int index) {
  if (list == nullptr) return 0;
  ValueReader values(*this);
  return match_term(*this, *list, index, values);
}

// Terms are joined strictly from left to right, without precedence. With results 1, 1, 0 joined by
// or, then and, this gives (1 + 1) * 0 = 0, where binding the and first would give 1.
int XTrunk::MatchConditions(const CondList* list) {
  if (list == nullptr) return 0;
  if (list->count <= 0) return number == list->trunk_id ? 1 : 0;
  ValueReader values(*this);
  int r = match_term(*this, *list, 0, values);
  for (int i = 1; i < list->count; ++i) {
    const int c = match_term(*this, *list, i, values);
    r = list->joins[i] == 1 ? r * c : r + c;
  }
  // The running value can exceed 1 after several or-joins but is never negative, so any nonzero
  // value means a match.
  return r != 0 ? 1 : 0;
}

// Returns 0 for the head, a positive index for one item, -1 for a name not found and minus the
// item count for "*", so five items give -5. Without a selector, the list's own trunk gives its
// item_id and others 0.
int XTrunk::ResolveItemSelector(const CondList* list) const {
  if (list == nullptr) return 0;
  const char* selector = list->text;
  if (selector == nullptr || *selector == '\0') return number == list->trunk_id ? list->item_id : 0;
  if (str_compare_nocase(selector, "trunk") == 0) return 0;
  if (std::string_view(selector) == "*") return -item_count();
  const int found = FindItemByName(selector, 1);
  return found > 0 ? found : -1;
}
