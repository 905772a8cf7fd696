#include "common/text/quoted_literal.h"

namespace {

char escape_letter(char c) {
  switch (c) {
    case '\r': return 'r';
    case '\n': return 'n';
    case '\t': return 't';
    case '"': return '"';
    case '\\': return '\\';
    default: return 0;
  }
}

char escaped_byte(char letter) {
  switch (letter) {
    case 'r': return '\r';
    case 'n': return '\n';
    case 't': return '\t';
    case '"': return '"';
    case '\\': return '\\';
    default: return 0;
  }
}

}  // namespace

void append_escaped_literal(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    if (const char letter = escape_letter(c)) {
      out.push_back('\\');
      out.push_back(letter);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::size_t escaped_literal_length(std::string_view text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == '"') return i + 1;
  }
  return 0;
}

std::size_t unescape_literal(std::string_view literal, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    const char byte = i + 2 < literal.size() && literal[i] == '\\' ? escaped_byte(literal[i + 1]) : 0;
    if (byte != 0) {
      out[n++] = byte;
      ++i;
    } else {
      out[n++] = literal[i];
      // A backslash before another byte stands with it; that byte is no
      // closing quote.
      if (literal[i] == '\\' && i + 2 < literal.size()) out[n++] = literal[++i];
    }
  }
  return n;
}

void append_doubled_literal(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

std::size_t doubled_literal_length(std::string_view text) {
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    if (i + 1 < text.size() && text[i + 1] == '"') ++i;
    else return i + 1;
  }
  return 0;
}

std::size_t undouble_literal(std::string_view literal, char* out) {
  std::size_t n = 0;
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    out[n++] = literal[i];
    if (literal[i] == '"') ++i;
  }
  return n;
}
