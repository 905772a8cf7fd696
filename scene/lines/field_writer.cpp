#include "scene/lines/field_writer.h"

#include <algorithm>
#include <atomic>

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

bool reader_trims(char c) { return c == ' ' || c == '\t' || c == '"'; }

// The text with CR and LF as blanks. When that changed anything, or a
// double quote stands at either end, the bytes the reader drops at the
// ends go too, so what is written reads back as written.
std::string line_safe(std::string_view text) {
  std::string safe(text);
  long long blanked = 0;
  for (char& c : safe)
    if (c == '\r' || c == '\n') {
      c = ' ';
      ++blanked;
    }
  const bool end_quote = !safe.empty() && (safe.front() == '"' || safe.back() == '"');
  if (blanked != 0 || end_quote) {
    const auto first = std::find_if_not(safe.begin(), safe.end(), reader_trims);
    const auto last = std::find_if_not(safe.rbegin(), safe.rend(), reader_trims).base();
    const auto quotes = std::count(safe.begin(), first, '"') +
                        (first < last ? std::count(last, safe.end(), '"') : 0);
    blanked += quotes;
    safe = first < last ? std::string(first, last) : std::string();
  }
  if (blanked != 0) g_blanked += blanked;
  return safe;
}

// Appends text with every double quote as a blank.
void append_without_quotes(std::string& out, std::string_view text) {
  const auto quotes = std::count(text.begin(), text.end(), '"');
  if (quotes == 0) {
    out.append(text);
    return;
  }
  g_blanked += quotes;
  for (char c : text) out.push_back(c == '"' ? ' ' : c);
}

}  // namespace

void append_text_field(std::string& out, std::string_view text, FieldLevel level) {
  // Most texts hold no byte a line cannot carry: they are written without
  // a copy.
  const bool unsafe = text.find_first_of("\r\n\"") != std::string_view::npos;
  const std::string copy = unsafe ? line_safe(text) : std::string();
  const std::string_view safe = unsafe ? std::string_view(copy) : text;
  if (needs_quotes(safe, level)) {
    out.push_back('"');
    append_without_quotes(out, safe);
    out.push_back('"');
    return;
  }
  // An odd number of quotes would leave the reader inside quotes.
  if (std::count(safe.begin(), safe.end(), '"') % 2 != 0) append_without_quotes(out, safe);
  else out.append(safe);
}

void append_quoted_field(std::string& out, std::string_view text) {
  out.push_back('"');
  append_without_quotes(out, line_safe(text));
  out.push_back('"');
}

long long blanked_field_bytes() { return g_blanked.load(); }
