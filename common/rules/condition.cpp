/*
 * Turns a condition text into a list of terms held in four parallel arrays: name, value, operator
 * code and join. Parsing strips the "-" and "+" prefixes that pick the subtree, splits off the
 * selector, cuts the rest at ".and." and ".or.", and appends one term for each piece. The list
 * owns its strings and arrays, so it has to be initialised before the first parse and freed at the
 * end. Parsing adds to the terms already present and does not clear them.
 */
#include "common/rules/condition.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text/heap_block.h"
#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"

namespace {

struct Form {
  const char* text;
  int code;
};

// Sought in this order; the first found anywhere in a condition wins.
constexpr Form kForms[] = {
    {".eq.", 1},  {".ne.", 2},  {".ge.", 3},  {".gt.", 4},  {".le.", 5},  {".lt.", 6},
    {".EQ.", 11}, {".==.", 11}, {".!=.", 12}, {"!=", 12},   {"=", 11},    {".NE.", 12},
    {".GE.", 13}, {".GT.", 14}, {".LE.", 15}, {".LT.", 16},
};

// Zeroes the added tail, so new slots hold null or 0; new_count must not be below old_count.
template <typename T>
T* grow_array(T* array, int old_count, int new_count) {
  auto* grown = reinterpret_cast<T*>(block_resize(reinterpret_cast<char*>(array), sizeof(T) * static_cast<std::size_t>(new_count)));
  std::memset(static_cast<void*>(grown + old_count), 0, sizeof(T) * static_cast<std::size_t>(new_count - old_count));
  return grown;
}

std::string trimmed(const std::string& s) {
  int start = 0;
  int end = static_cast<int>(s.size());
  tok_trim_blanks(s.c_str(), &start, &end);
  return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Turns a negative miss into npos, which the callers can test for.
std::size_t find(const std::string& s, const char* pattern, std::size_t from = 0) {
  int at = str_find(static_cast<int>(from), s.c_str(), pattern);
  return at < 0 ? std::string::npos : static_cast<std::size_t>(at);
}

void parse_condition(CondList* list, const std::string& raw, int join) {
  const std::string cond = trimmed(raw);
  // Table order decides, not position: "a=b.eq.1" splits at ".eq." into "a=b" and "1". "!=" has to
  // come before "=", or "type!=door" would give the name "type!".
  for (const Form& f : kForms) {
    std::size_t at = find(cond, f.text);
    if (at == std::string::npos) continue;
    std::string name = cond.substr(0, at);
    std::string value = cond.substr(at + std::strlen(f.text));
    cond_list_add(list, name.c_str(), value.c_str(), f.code, join);
    return;
  }
  cond_list_add(list, "", "", 0, join);
  // Text without an operator adds an empty term with code 0, and the text itself replaces the
  // selector.
  if (!cond.empty()) list->text = str_set(list->text, cond.c_str());
}

// The first ".and." or ".or." at or after `from`; npos when neither comes.
// A '.' is never a Shift-JIS trail byte, so a byte search finds what a
// walk over characters finds, and one walk finds the nearer of the two.
std::size_t next_join(const std::string& s, std::size_t from, bool* is_and) {
  for (std::size_t at = s.find('.', from); at != std::string::npos; at = s.find('.', at + 1)) {
    // Only lower-case joins split; ".AND." stays inside its condition.
    if (s.compare(at, 5, ".and.") == 0 || s.compare(at, 4, ".or.") == 0) {
      *is_and = s[at + 1] == 'a';
      return at;
    }
  }
  return std::string::npos;
}

// Splits off the target-item selector: "(...)" or ":...;".
std::string take_selector(CondList* list, std::string rest) {
  std::size_t open = find(rest, "(");
  std::size_t close_mark = std::string::npos;
  if (open == std::string::npos) {
    // Searching from 1 keeps a leading colon from opening a selector; an empty text has no
    // position 1 to start from.
    open = rest.empty() ? std::string::npos : find(rest, ":", 1);
    if (open == std::string::npos) return rest;
    close_mark = find(rest, ";", open + 1);
  } else {
    close_mark = find(rest, ")", open + 1);
  }
  // Without a closing mark the selector runs to the end of the text; anything after a closing mark
  // is dropped.
  std::size_t n = close_mark == std::string::npos ? std::string::npos : close_mark - open - 1;
  list->text = str_set(list->text, rest.substr(open + 1, n).c_str());
  return rest.substr(0, open);
}

}  // namespace

// Overwrites the pointers without freeing them, so a filled list needs cond_list_free first.
void cond_list_init(CondList* list) { *list = CondList{}; }

void cond_list_free(CondList* list) {
  for (int i = 0; i < list->count; ++i) {
    free_null(list->names[i]);
    free_null(list->values[i]);
  }
  list->names = free_null(list->names);
  list->values = free_null(list->values);
  list->ops = free_null(list->ops);
  list->joins = free_null(list->joins);
  list->text = free_null(list->text);
  list->count = 0;
  list->capacity = 0;
}

void cond_list_grow(CondList* list) {
  // The capacity goes 0, 10, 20, 30, 45; growth from 10 comes at count 8, as 8 + 2 is no longer
  // below 10.
  if (list->count + 2 < list->capacity) return;
  // By half: a list of many terms is copied a bounded number of times.
  const int grown = list->capacity + std::max(10, list->capacity / 2);
  // Each call needs the old capacity to find its new tail, so the field is updated only after all
  // four.
  list->names = grow_array(list->names, list->capacity, grown);
  list->values = grow_array(list->values, list->capacity, grown);
  list->ops = grow_array(list->ops, list->capacity, grown);
  list->joins = grow_array(list->joins, list->capacity, grown);
  list->capacity = grown;
}

int cond_list_add(CondList* list, const char* name, const char* value, int op, int join) {
  cond_list_grow(list);
  const int i = list->count;
  list->names[i] = str_set(nullptr, name == nullptr ? "" : name);
  list->values[i] = str_set(nullptr, value == nullptr ? "" : value);
  list->ops[i] = op;
  list->joins[i] = join;
  return ++list->count;
}

// "-type=door(knob)" with trunk_id 7 gives start_trunk 7, selector "knob" and one term: name
// "type", value "door", code 11, join 1.
void cond_parse(CondList* list, const char* text, int pos, int len, int trunk_id, int item_id,
                int parent_trunk) {
  list->start_trunk = 0;
  std::string expr;
  if (text != nullptr && pos >= 0 && len > 0)
    expr.assign(text + pos, ::strnlen(text + pos, static_cast<std::size_t>(len)));
  // A prefix test, so longer words starting with "#top" match too. It returns before the ids and
  // selector are set, so they keep their earlier values.
  if (str_compare_nocase_n(expr.c_str(), "#top", 4) == 0 && expr.size() >= 4) {
    cond_list_add(list, "#top", "", 0, 0);
    return;
  }
  list->trunk_id = trunk_id;
  list->item_id = item_id;
  list->all_match = 0;
  std::size_t i = 0;
  if (i < expr.size() && expr[i] == '-') {
    ++i;
    if (trunk_id > 0) list->start_trunk = trunk_id;
  }
  // Tested after "-", so for "-+" a positive parent_trunk replaces the item's own trunk.
  if (i < expr.size() && expr[i] == '+') {
    ++i;
    if (parent_trunk > 0) list->start_trunk = parent_trunk;
  }
  list->text = str_set(list->text, "");
  if (i >= expr.size()) {
    cond_list_add(list, "", "", 0, 0);
    list->all_match = 1;
    return;
  }
  const std::string conditions = take_selector(list, expr.substr(i));
  std::size_t at = 0;
  // The first term gets join 1. "x.eq.1.or.y.eq.2.and.z.eq.3" stores joins 1, 0, 1, which left to
  // right means (x or y) and z.
  int join = 1;
  for (;;) {
    bool is_and = false;
    const std::size_t end = next_join(conditions, at, &is_and);
    parse_condition(list, conditions.substr(at, end == std::string::npos ? end : end - at), join);
    if (end == std::string::npos) break;
    join = is_and ? 1 : 0;
    at = end + (is_and ? 5 : 4);
  }
}

// The last field is parsed as well although -1 comes back, so a caller has to use the list before
// it stops on the result.
int cond_parse_field(CondList* list, const char* text, int* pos, int* len, int trunk_id,
                     int item_id, int parent_trunk) {
  if (text == nullptr || *pos < 0) return -1;
  std::size_t available = std::strlen(text + *pos);
  std::string span(text + *pos, *len < 0 ? available : std::min(available, static_cast<std::size_t>(*len)));
  int start = 0;
  int field_len = 0;
  int next = tok_next(span.c_str(), &start, &field_len, {"\t", ",", ":"});
  cond_parse(list, span.c_str(), start, field_len, trunk_id, item_id, parent_trunk);
  // The span's offsets count from the old *pos, which is still needed for the return value after
  // *pos changes.
  const int base = *pos;
  *pos = base + start;
  *len = field_len;
  return next < 0 ? -1 : base + next;
}
