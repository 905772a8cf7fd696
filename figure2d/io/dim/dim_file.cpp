/*
 * Turns dimension records into bracketed text and back, with the tables of dim_fields deciding
 * names, order and types. Writing appends each group and its fields to a string. Reading feeds one
 * line at a time to dim_read_line, whose DimParseState remembers which record and group are open
 * between calls. An opening "DIM" line appends a record to the engine-wide table, and later key
 * lines go into the last record there. The lines must therefore arrive in file order with the same
 * state object.
 */
#include "figure2d/io/dim/dim_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/text/free_swap.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/io/dim/dim_fields.h"
#include "figure2d/io/dim/dim_text_escape.h"
#include "figure2d/io/file_access.h"
#include "figure2d/text/line_tokens.h"

namespace {

constexpr int kLineBytes = 1024;  // a line is read in pieces of at most 1,023 bytes
constexpr int kKeyLineBytes = 512;
constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kCutMarker = "__^^__";

void append_field(std::string& out, const DimRecord& record, const DimField& field) {
  char number[64];
  out += "\t\t";
  out += field.key;
  out += '=';
  switch (field.type) {
    case DimFieldType::kInt:
      std::snprintf(number, sizeof number, "%d", dim_int(record, field));
      out += number;
      break;
    case DimFieldType::kReal: {
      // %f of the largest double takes 316 characters with its sign.
      char text[400];
      // Six decimals are kept, so 0.1234567 is written as 0.123457.
      std::snprintf(text, sizeof text, "%f", dim_real(record, field));
      out += text;
      break;
    }
    case DimFieldType::kText: {
      const char* text = dim_text(record, field);
      out += '"';
      out += escape_dim_text(text != nullptr ? text : "");
      out += '"';
      break;
    }
  }
  out += kEol;
}

// Leading decimal integer, saturated to int32; 0 when there is none.
int leading_int(const char* value) {
  // strtoll itself saturates on overflow, and the clamp then narrows the result: "3000000000"
  // gives 2147483647.
  const long long n = std::strtoll(value, nullptr, 10);
  return static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

// Leading decimal number (no hexadecimal, infinity or NaN forms); 0.0 when
// there is none.
double leading_real(const char* value) {
  while (*value == ' ' || *value == '\t') ++value;
  // Only the leading run of number characters is parsed: "0x1F" stops at the x and gives 0.0.
  std::size_t n = 0;
  while (value[n] != '\0' && std::strchr("+-.0123456789eE", value[n]) != nullptr) ++n;
  const std::string number(value, n);
  const double parsed = std::strtod(number.c_str(), nullptr);
  // A number too large for a double, such as "1e999", parses as infinity and becomes 0.0.
  return std::isfinite(parsed) ? parsed : 0.0;
}

void store_text(char*& field, char* value) {
  char cut[kKeyLineBytes];
  // Text from the cut marker on is dropped before the escapes are resolved.
  split_token(value, cut, sizeof cut, kCutMarker.data());
  const std::string text = unescape_dim_text(cut);
  // The copy is made before the old string is freed, so that a failed allocation leaves the field
  // valid.
  char* copy = dyn_string_set(nullptr, text.c_str(), nullptr, 0);
  if (copy == nullptr) return;  // out of memory: the old value stays
  free_null(field);
  field = copy;
}

void read_key_line(const char* line, const DimGroup& group, DimRecord& record) {
  char rest[kKeyLineBytes];
  copy_sjis_bounded(rest, sizeof rest, line);
  char key[kKeyLineBytes];
  // split_token moves the part before "=" into key and leaves the value in rest.
  split_token(rest, key, sizeof key, "=");
  const DimField* field = find_dim_field(group, key);
  // Unknown keys are skipped, which leaves the rest of the record readable.
  if (field == nullptr) return;
  switch (field->type) {
    case DimFieldType::kInt: dim_int(record, *field) = leading_int(rest); break;
    case DimFieldType::kReal: dim_real(record, *field) = leading_real(rest); break;
    case DimFieldType::kText: store_text(dim_text(record, *field), rest); break;
  }
}

}  // namespace

void dim_write_record(std::string& out, const DimRecord& record) {
  out += "DIM{";
  out += kEol;
  // The tables hold 58 fields; with two lines for each of six groups and two for the record that
  // makes 72 lines. A new field changes this count.
  for (const DimGroup& group : dim_groups()) {
    out += '\t';
    out += group.name;
    out += '{';
    out += kEol;
    for (const DimField& field : group.fields) append_field(out, record, field);
    out += "\t}";
    out += kEol;
  }
  out += '}';
  out += kEol;
}

void dim_read_line(const char* line, DimParseState& state) {
  char work[kLineBytes];
  char token[kLineBytes];
  copy_sjis_bounded(work, sizeof work, line != nullptr ? line : "");
  if (split_token(work, token, sizeof token, "]", "}", ")") != 0) {
    // A closing bracket ends the innermost open level: first the group, then the record.
    if (!state.block.empty()) state.block.clear();
    else state.record.clear();
    return;
  }
  // The line is copied again because split_token changes the buffer it works on.
  copy_sjis_bounded(work, sizeof work, line != nullptr ? line : "");
  if (split_token(work, token, sizeof token, "[", "{", "(") != 0) {
    if (ascii_iequals(token, "DIM")) {
      // Without room for the record its keys must not land in the one before.
      if (engine_dim_table().append() != nullptr) state.record = token;
      else state.record.clear();
    } else {
      // Unknown group names are stored too, so that their closing bracket ends the group and not
      // the record.
      state.block = token;
    }
    return;
  }
  if (state.record.empty() || state.block.empty()) return;
  DimRecord* record = engine_dim_table().last();
  const DimGroup* group = find_dim_group(state.block);
  if (record == nullptr || group == nullptr) return;
  read_key_line(line, *group, *record);
}

bool read_dim_file(const char* path) {
  DimTable& table = engine_dim_table();
  // Started before the file is opened, so a failed open cannot leave records of an earlier file
  // behind.
  table.start(DimTable::kGrowStep);
  std::optional<OpenedFile> opened = open_for_reading(path);
  if (!opened) return false;
  DimParseState state;
  char line[kLineBytes];
  while (read_trimmed_line(line, sizeof line, opened->file.get()) != nullptr) dim_read_line(line, state);
  return true;
}
