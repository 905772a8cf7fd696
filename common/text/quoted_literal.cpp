/*
 * Writes texts as double-quoted literals and reads them back, in two forms that share the helpers
 * below and differ only by the breaks flag. A reader measures the literal first and hands exactly
 * those bytes to the decoder, which does not look for the closing quote itself. Both steps ask
 * quoted_at what a quote means, so they agree on where a literal ends.
 */
#include "common/text/quoted_literal.h"

namespace {

// How many bytes after a quote inside a literal belong to it (a doubled
// quote, or in the row form a line break), and the byte they stand for; no
// bytes when the quote closes the literal.
struct Quoted {
  std::size_t bytes = 0;
  char byte = 0;
};

Quoted quoted_at(std::string_view text, std::size_t quote, bool breaks) {
  const std::size_t i = quote + 1;
  if (i < text.size() && text[i] == '"') return {1, '"'};
  if (breaks && i + 1 < text.size() && text[i + 1] == '"') {
    if (text[i] == 'r') return {2, '\r'};
    if (text[i] == 'n') return {2, '\n'};
  }
  return {};
}

void append_literal(std::string& out, std::string_view text, bool breaks) {
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.append("\"\"");
    else if (breaks && c == '\r') out.append("\"r\"");
    else if (breaks && c == '\n') out.append("\"n\"");
    else out.push_back(c);
  }
  out.push_back('"');
}

std::size_t literal_length(std::string_view text, bool breaks) {
  // Byte 0 is the opening quote. For "a""b", the quote at 2 takes the one at 3 with it, the quote
  // at 5 closes, and the length is 6.
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    const Quoted quoted = quoted_at(text, i, breaks);
    if (quoted.bytes == 0) return i + 1;
    i += quoted.bytes;
  }
  return 0;
}

std::size_t unquote_literal(std::string_view literal, char* out, bool breaks) {
  std::size_t n = 0;
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    if (literal[i] != '"') {
      out[n++] = literal[i];
      continue;
    }
    const Quoted quoted = quoted_at(literal, i, breaks);
    // Each output byte uses up at least one input byte, and the opening quote is skipped, so n
    // stays behind i and out may be the literal itself.
    out[n++] = quoted.byte;
    i += quoted.bytes;
  }
  return n;
}

}  // namespace

void append_doubled_literal(std::string& out, std::string_view text) { append_literal(out, text, false); }

std::size_t doubled_literal_length(std::string_view text) { return literal_length(text, false); }

std::size_t undouble_literal(std::string_view literal, char* out) { return unquote_literal(literal, out, false); }

void append_row_literal(std::string& out, std::string_view text) { append_literal(out, text, true); }

std::size_t row_literal_length(std::string_view text) { return literal_length(text, true); }

std::size_t unrow_literal(std::string_view literal, char* out) { return unquote_literal(literal, out, true); }
