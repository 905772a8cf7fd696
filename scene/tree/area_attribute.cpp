// "=calc;area" formulas: the face area of a trunk's items that pass item
// conditions, within face-number ranges, in a unit.
#include "scene/tree/area_attribute.h"

#include <cstdio>
#include <map>

#include "common/geometry/small_geometry.h"
#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "common/text/sjis_bytes.h"
#include "scene/tree/xleaf.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/formula_fields.h"
#include "scene/tree/xtrunk.h"

namespace {

int compare_nocase(const std::string& a, const std::string& b) {
  const int c = str_compare_nocase(a.c_str(), b.c_str());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Byte-exact search that starts matches only on character boundaries.
bool contains_sjis(const std::string& text, const std::string& part) {
  if (text.empty() || part.empty()) return false;
  for (std::size_t i = 0; i + part.size() <= text.size();) {
    if (text.compare(i, part.size(), part) == 0) return true;
    // Stepping over whole characters keeps the second byte of a pair from matching as a character
    // of its own: the pair 83 5C does not contain a backslash, though its second byte is one. A
    // last single byte advances by one.
    i += i + 1 < text.size() && sjis_pair_at(text.c_str() + i) ? 2 : 1;
  }
  return false;
}

// Divisors are for areas, from square millimetres: 2,500,000 becomes 2.5 in square metres, which
// is also the result for an empty or unknown unit.
double unit_divisor(const std::string& unit) {
  if (str_compare_nocase(unit.c_str(), "mm") == 0) return 1;
  if (str_compare_nocase(unit.c_str(), "cm") == 0) return 100;
  if (str_compare_nocase(unit.c_str(), "km") == 0) return 1e12;
  return 1e6;
}

}  // namespace

bool parse_area_conditions(std::string_view text, std::vector<AreaCondition>* out) {
  out->clear();
  std::size_t start = 0;
  // An end at the text's length sets start one past it, which ends the loop. Equality is let
  // through and just yields an empty piece.
  while (start <= text.size()) {
    std::size_t end = text.find(':', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    AreaCondition c;
    // The first condition may go without a join, but later ones need it, as in
    // "A(EQ)x:and)B(gt)3". A later piece without a join loses its operator's bracket here and is
    // then dropped for want of an opening one.
    if (!out->empty() || piece.front() == '(') {
      const std::size_t close = piece.find(')');
      if (close == std::string_view::npos) continue;
      const std::string join(piece.substr(0, close));
      // The first condition is never an AND, since evaluation starts from false and an AND cannot
      // turn that into true. A join other than "and" counts as OR.
      c.and_join = !out->empty() && str_compare_nocase(join.c_str(), "and") == 0;
      piece.remove_prefix(close + 1);
    }
    const std::size_t open = piece.find('(');
    if (open == std::string_view::npos) continue;
    const std::size_t close = piece.find(')', open + 1);
    if (close == std::string_view::npos) continue;
    const std::string_view row = piece.substr(0, open);
    const std::string_view value = piece.substr(close + 1);
    if (value.empty()) continue;
    // Malformed pieces have been skipped by now, so only complete conditions count towards the
    // limits. Fields of 127 bytes and 128 conditions still pass.
    if (row.size() > kAreaFieldMax || value.size() > kAreaFieldMax || out->size() == kAreaConditionMax)
      return false;
    c.row = column_index_parse(std::string(row).c_str());
    c.op = piece.substr(open + 1, close - open - 1);
    c.value = value;
    out->push_back(std::move(c));
  }
  return true;
}

// Operator case selects the comparison: capitals compare as text without regard to letter case,
// except PEQ, which searches for exact bytes, and small letters compare as numbers. So "10"
// against "9" fails GT but passes gt. An unknown operator is false.
bool area_test(std::string_view op, const std::string& p, const std::string& v) {
  if (op == "EQ") return compare_nocase(p, v) == 0;
  if (op == "NEQ") return compare_nocase(p, v) != 0;
  if (op == "PEQ") return contains_sjis(p, v);
  if (op == "GT") return compare_nocase(p, v) > 0;
  if (op == "GE") return compare_nocase(p, v) >= 0;
  if (op == "LT") return compare_nocase(p, v) < 0;
  if (op == "LE") return compare_nocase(p, v) <= 0;
  const double a = text_to_double(p);
  const double b = text_to_double(v);
  if (op == "eq") return a == b;
  if (op == "neq") return a != b;
  if (op == "gt") return a > b;
  if (op == "ge") return a >= b;
  if (op == "lt") return a < b;
  if (op == "le") return a <= b;
  return false;
}

bool area_conditions_pass(const std::vector<AreaCondition>& conditions,
                          const std::function<std::string(int row)>& property) {
  if (conditions.empty()) return true;
  // Each row's text is asked for once, however many conditions name it.
  std::map<int, std::string> texts;
  // Returning a reference is sound because map nodes stay in place when further rows are inserted.
  const auto text_of = [&](int row) -> const std::string& {
    const auto [at, fresh] = texts.try_emplace(row);
    if (fresh) at->second = property(row);
    return at->second;
  };
  bool result = false;
  for (const AreaCondition& c : conditions) {
    const bool test = area_test(c.op, text_of(c.row), c.value);
    if (!c.and_join) {
      result = result || test;
    } else if (!test) {
      // A failed AND rejects the item even if an OR follows: true, AND false, OR true gives false.
      // A passing AND leaves the result as it was, so false, AND true stays false until an OR
      // passes.
      return false;
    }
  }
  return result;
}

double XTrunk::ComputeAreaAttribute(int row, const char* rest) {
  if (row < 0 || row >= attributes.count() || rest == nullptr) return -1;
  // Decimals, unit and ranges are fields; the conditions are the rest.
  const std::string_view text(rest);
  std::vector<std::string> heads;
  std::size_t at = 0;
  // Exactly three heads are collected. When the text runs out early the others are taken from an
  // empty text and no conditions remain, so every item qualifies.
  while (heads.size() < 3) {
    const std::size_t end = text.find(';', at);
    const std::size_t length = end == std::string_view::npos ? end : end - at;
    heads.push_back(formula_field(formula_fields(text.substr(at, length)), 0));
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  std::vector<AreaCondition> conditions;
  if (!parse_area_conditions(text.substr(at), &conditions)) {
    std::fprintf(stderr, "area formula of \"%s\" refused: too many or too long conditions\n",
                 attributes.at(row).name.c_str());
    return -1;
  }
  // The range list is held by the view and consulted for each face below, so it has to be loaded
  // before the loop.
  if (view != nullptr) view->ParseRangeList(heads[2].c_str());
  double total = 0;
  // Item 0 is left out of the sum.
  for (int i = 1; i < item_count(); ++i) {
    XLeaves* it = item(i);
    if (it == nullptr) continue;
    // Without a view each property reads as empty text, and the face ranges are not applied
    // either.
    const auto property = [&](int r) { return view != nullptr ? view->ShapePropertyText(it, r) : std::string(); };
    if (!area_conditions_pass(conditions, property)) continue;
    for (int f = 0; f < it->face_count(); ++f)
      if (view == nullptr || view->IsInRangeList(it->face(f)->face_number) != 0) total += it->face(f)->area();
  }
  const double value = total / unit_divisor(heads[1]);
  // The row receives the text formatted to the requested decimals, while the caller gets the
  // number before formatting.
  attributes.SetValue(row, format_decimals(formula_decimals(heads[0]), value));
  return value;
}
