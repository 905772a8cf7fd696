/*
 * Consumes a line from the left: split_token tries its delimiters in turn, copies what lies before
 * the match into token and shifts the remainder to the front of source, so repeated calls on one
 * buffer walk through its fields. The search steps by Shift-JIS characters and skips quoted
 * stretches; quotes around a field fall away afterwards in trim_token. read_trimmed_line supplies
 * such lines from a file.
 */
#include "figure2d/text/line_tokens.h"

#include <cstring>
#include <string_view>

#include "figure2d/core/engine_utils.h"

namespace {

constexpr std::size_t kLongestDelimiter = 31;

// Where the delimiter starts in source outside quoted stretches; the
// source's length when a lone lead byte ends it; -1 when absent.
long find_delimiter_in(const char* source, std::string_view delimiter) {
  bool quoted = false;
  for (long i = 0; source[i] != '\0';) {
    const char c = source[i];
    const bool lead = sjis_char_class(source, static_cast<int>(i)) == 2;
    if (!quoted && c == '"') {
      quoted = true;
      ++i;
      continue;
    }
    if (quoted && c != '"') {
      i += lead && source[i + 1] != '\0' ? 2 : 1;
      continue;
    }
    // A closing quote falls through to here, so it can itself begin a match; the opening quote
    // cannot.
    quoted = false;
    if (std::strncmp(source + i, delimiter.data(), delimiter.size()) == 0) return i;
    if (lead) {
      if (source[i + 1] == '\0') return i + 1;
      i += 2;
    } else {
      ++i;
    }
  }
  return -1;
}

void set_token(char* token, int token_size, const char* source, std::size_t len, bool trim) {
  copy_sjis_bounded(token, token_size, std::string_view(source, len));
  if (trim) trim_token(token);
}

}  // namespace

int split_token(char* source, char* token, int token_size, const char* d1, const char* d2, const char* d3,
                const char* d4, const char* d5, const char* d6, const char* d7) {
  if (token == nullptr || token_size < 1) return 0;
  token[0] = '\0';
  if (source == nullptr || source[0] == '\0') return 0;
  const std::size_t len = std::strlen(source);
  const char* delimiters[] = {d1, d2, d3, d4, d5, d6, d7};
  bool any = false;
  for (const char* d : delimiters) {
    if (d == nullptr) continue;
    any = true;
    // At most the first 31 bytes of a delimiter are compared and later removed.
    const std::string_view delimiter(d, std::min(std::strlen(d), kLongestDelimiter));
    if (delimiter.empty()) continue;
    const long at = find_delimiter_in(source, delimiter);
    if (at < 0) continue;
    set_token(token, token_size, source, static_cast<std::size_t>(at), true);
    // For "a,b" the match is at 1 and rest is 2, which leaves "b"; a match at the source's end has
    // no delimiter behind it, so rest stops at the terminator.
    const std::size_t rest = static_cast<std::size_t>(at) >= len ? len : static_cast<std::size_t>(at) + delimiter.size();
    std::memmove(source, source + rest, len - rest + 1);
    return 1;
  }
  // When no non-null delimiter was given, the token is copied untrimmed.
  set_token(token, token_size, source, len, any);
  source[0] = '\0';
  return 0;
}

void trim_token(char* text) {
  if (text == nullptr) return;
  std::size_t front = 0;
  while (text[front] == ' ' || text[front] == '\t' || text[front] == '"') ++front;
  std::size_t len = std::strlen(text + front);
  std::memmove(text, text + front, len + 1);
  while (len > 0 && std::strchr(" \"\r\n\t", text[len - 1]) != nullptr) text[--len] = '\0';
}

char* read_trimmed_line(char* buffer, int size, std::FILE* file) {
  // fgets needs room for one character besides the terminator. A blank line comes back as an empty
  // string, not as null.
  if (buffer == nullptr || size < 2 || file == nullptr) return nullptr;
  if (std::fgets(buffer, size, file) == nullptr) return nullptr;
  trim_token(buffer);
  return buffer;
}
