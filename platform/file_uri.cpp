/*
 * Turns a file URI into a host path name: the scheme is checked, query and fragment are cut, the
 * host is split off, and what remains is percent-decoded. The cut comes before decoding, so an
 * escaped "?" or "#" stays in the name.
 */
#include "platform/file_uri.h"

#include <cctype>

namespace platform {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// head in lower case.
bool starts_with_nocase(std::string_view text, std::string_view head) {
  if (text.size() < head.size()) return false;
  for (std::size_t i = 0; i < head.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != head[i]) return false;
  return true;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is kept as it stands; "%41" becomes "A".
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::optional<std::string> file_uri_host_name(std::string_view uri) {
  if (!starts_with_nocase(uri, "file:")) return std::nullopt;
  std::string_view rest = uri.substr(5);
  // A query or fragment is no part of a file's name; a name's own "?" and
  // "#" come escaped.
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string host;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    host = percent_decode(rest.substr(0, slash));
    rest.remove_prefix(slash);
  }
  if (rest.empty()) return std::nullopt;
  std::string name = percent_decode(rest);
  // The length check keeps longer names that merely begin with localhost from matching.
  const bool this_machine = host.empty() || (host.size() == 9 && starts_with_nocase(host, "localhost"));
  if (!this_machine) name = "//" + host + name;
  std::string out;
  out.reserve(name.size());
  // A decoded zero byte would end the name early in C calls, so U+FFFD takes its place.
  for (const char c : name) {
    if (c == '\0')
      out += "\xEF\xBF\xBD";
    else
      out.push_back(c);
  }
  return out;
}

}  // namespace platform
