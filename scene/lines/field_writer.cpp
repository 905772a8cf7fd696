#include "scene/lines/field_writer.h"

#include <algorithm>
#include <atomic>

#include "common/text/quoted_literal.h"
#include "common/text/sjis_bytes.h"

namespace {

std::atomic<long long> g_blanked{0};

// The readers step over two-byte characters, so the second byte of one
// ("|" can be) separates nothing and needs no quotes.
bool needs_quotes(std::string_view text, FieldLevel level) {
  const std::string_view separators = level == FieldLevel::kColumn ? "\t," : "\t,|;";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i + 1 < text.size() && sjis_pair_at(text.data() + i)) ++i;
    else if (separators.find(text[i]) != std::string_view::npos) return true;
  }
  return false;
}

bool reader_trims(char c) { return c == ' ' || c == '\t'; }

// The text with CR and LF as blanks; with trim, also without the blanks
// and TABs the reader then drops at its ends.
std::string line_safe(std::string_view text, bool trim) {
  std::string safe(text);
  long long blanked = 0;
  for (char& c : safe)
    if (c == '\r' || c == '\n') {
      c = ' ';
      ++blanked;
    }
  g_blanked += blanked;
  if (!trim) return safe;
  const auto first = std::find_if_not(safe.begin(), safe.end(), reader_trims);
  const auto last = std::find_if_not(safe.rbegin(), safe.rend(), reader_trims).base();
  return first < last ? std::string(first, last) : std::string();
}

// Quotes in pairs, none at an end, read back in place as they stand.
bool quotes_stand(std::string_view text) {
  if (std::count(text.begin(), text.end(), '"') % 2 != 0) return false;
  const auto first = std::find_if_not(text.begin(), text.end(), reader_trims);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), reader_trims);
  return first == text.end() || (*first != '"' && *last != '"');
}

}  // namespace

void append_text_field(std::string& out, std::string_view text, FieldLevel level) {
  // Most texts hold no byte a line cannot carry: they are written without
  // a copy.
  const bool breaks = text.find_first_of("\r\n") != std::string_view::npos;
  const std::string copy = breaks ? line_safe(text, true) : std::string();
  const std::string_view safe = breaks ? std::string_view(copy) : text;
  const bool quotes = safe.find('"') != std::string_view::npos;
  if (!needs_quotes(safe, level) && (!quotes || quotes_stand(safe))) {
    out.append(safe);
  } else if (quotes) {
    append_doubled_literal(out, safe);
  } else {
    out.push_back('"');
    out.append(safe);
    out.push_back('"');
  }
}

std::string path_kept_whole(std::string path) {
  if (path.starts_with(' ') || path.starts_with('\t')) path.insert(0, ".\\");
  return path;
}

void append_quoted_field(std::string& out, std::string_view text) {
  const bool breaks = text.find_first_of("\r\n") != std::string_view::npos;
  const std::string copy = breaks ? line_safe(text, false) : std::string();
  const std::string_view safe = breaks ? std::string_view(copy) : text;
  append_doubled_literal(out, safe);
  // The entry reader trims the quotes ending an entry, the literal's own
  // with the doubled ones before it, and reads a literal without a doubled
  // quote inside as a stored text, trimmed: an empty part behind the
  // literal keeps both whole.
  const bool blank_end = !safe.empty() && (reader_trims(safe.front()) || reader_trims(safe.back()));
  if (blank_end || safe.find('"') != std::string_view::npos) out.push_back(';');
}

void append_name_field(std::string& out, std::string_view text) {
  // CR and LF are written as blanks.
  const auto blank = [](char c) { return reader_trims(c) || c == '\r' || c == '\n'; };
  if (!text.empty() && (blank(text.front()) || blank(text.back()))) append_quoted_field(out, text);
  else append_text_field(out, text, FieldLevel::kColumn);
}

long long blanked_field_bytes() { return g_blanked.load(); }
