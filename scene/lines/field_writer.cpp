#include "scene/lines/field_writer.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<long long> g_blanked{0};

bool needs_quotes(std::string_view text, FieldLevel level) {
  const std::string_view separators = level == FieldLevel::kColumn ? "\t," : "\t,|;";
  return text.find_first_of(separators) != std::string_view::npos;
}

// Appends text with CR and LF, and the quotes chosen by blank_quote, as
// blanks.
template <class BlankQuote>
void append_blanking(std::string& out, std::string_view text, BlankQuote blank_quote) {
  long long blanked = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || (c == '"' && blank_quote(i))) {
      out.push_back(' ');
      ++blanked;
    } else {
      out.push_back(c);
    }
  }
  if (blanked != 0) g_blanked += blanked;
}

}  // namespace

void append_text_field(std::string& out, std::string_view text, FieldLevel level) {
  if (needs_quotes(text, level)) {
    append_quoted_field(out, text);
    return;
  }
  const std::size_t last = text.empty() ? 0 : text.size() - 1;
  const auto inner = text.size() < 2 ? 0 : std::count(text.begin() + 1, text.end() - 1, '"');
  const bool odd = inner % 2 != 0;
  append_blanking(out, text, [&](std::size_t i) { return odd || i == 0 || i == last; });
}

void append_quoted_field(std::string& out, std::string_view text) {
  out.push_back('"');
  append_blanking(out, text, [](std::size_t) { return true; });
  out.push_back('"');
}

long long blanked_field_bytes() { return g_blanked.load(); }
