/*
 * Walks a staff name as Shift-JIS, so that refused characters are looked for only among single
 * bytes, then decodes the whole name to catch pairs that stand for no character.
 */
#include "shell/login/staff_name.h"

#include <string>

#include "common/text/sjis_bytes.h"
#include "platform/text_codec.h"

namespace {

constexpr std::string_view kRefusedBytes = "\\/:*?\"<>|;,\t";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool is_refused_single(unsigned char c) {
  return c < 0x20 || kRefusedBytes.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

bool is_plain_staff_name(std::string_view name) {
  if (name.empty() || name.size() > kStaffNameMax || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A trail byte may equal a refused one, as 0x5C (the backslash) does in 0x95 0x5C, so a pair
    // is stepped over whole.
    if (sjis_is_lead(c)) {
      if (i + 1 >= name.size() || !sjis_is_trail(static_cast<unsigned char>(name[i + 1]))) return false;
      i += 2;
      continue;
    }
    if (is_refused_single(c)) return false;
    ++i;
  }
  // Well-formed pairs may still name no character of the code page.
  return platform::cp932_to_utf8(name).find(kReplacement) == std::string::npos;
}
