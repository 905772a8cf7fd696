/*
 * Converts text between code page 932, UTF-8 and UTF-16LE through iconv. The public functions
 * choose a source, a target and a replacement, and convert() picks the matching entry from a table
 * of converters shared by the whole process. Converter::run lets iconv go as far as it can, puts
 * the replacement where it stopped, skips the offending bytes and resumes. UTF-16 passes through
 * as plain bytes and is turned into units at the edges.
 */
#include "platform/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// Glibc's "CP932" (not "SHIFT_JIS") is Microsoft's table: 0x8160 <-> U+FF5E.
constexpr const char* kCp932 = "CP932";
constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kUtf16 = "UTF-16LE";

// The values index the table in convert(), so their order must match its rows and columns.
enum class Unit { Cp932, Utf8, Utf16 };

// Bytes to skip after an input sequence iconv refused.
std::size_t invalid_sequence_length(Unit unit, const char* p, std::size_t left) {
  const auto c = static_cast<unsigned char>(p[0]);
  switch (unit) {
    case Unit::Cp932:
      return 1;  // a bad pair resumes at its second byte, as Windows does
    case Unit::Utf16: {
      if (left < 2) return left;
      auto unit_at = [p](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(p[i]) | (static_cast<unsigned char>(p[i + 1]) << 8));
      };
      // A whole surrogate pair is skipped together, so one unmappable character leaves one
      // replacement rather than two.
      const bool pair = left >= 4 && unit_at(0) >= 0xD800 && unit_at(0) <= 0xDBFF && unit_at(2) >= 0xDC00 &&
                        unit_at(2) <= 0xDFFF;
      return pair ? 4 : 2;
    }
    case Unit::Utf8: {
      // The lead byte tells the length. If the sequence is cut short or a later byte is no
      // continuation, only one byte is skipped: E3 81 41 loses E3 first, and the 41 survives as
      // "A".
      std::size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (n > left) return 1;
      for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
      return n;
    }
  }
  return 1;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string run(std::string_view in, Unit unit, std::string_view replacement) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
    // An iconv descriptor carries conversion state, so two threads must not use one at the same
    // time.
    std::lock_guard lock(mutex_);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // A first estimate only; the E2BIG branch doubles the buffer when it falls short.
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    std::size_t used = 0;
    while (src_left > 0) {
      char* dst = out.data() + used;
      std::size_t dst_left = out.size() - used;
      const std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      // Taken before the result is looked at, since iconv also writes what it converted ahead of a
      // stop.
      used = out.size() - dst_left;
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      // EILSEQ or EINVAL: replace the offending sequence and go on.
      const std::size_t skip = invalid_sequence_length(unit, src, src_left);
      src += skip;
      src_left -= skip;
      // Makes room for the replacement before the memcpy, and for the remaining input after it.
      out.resize(std::max(out.size(), used + replacement.size() + src_left * 4 + 16));
      std::memcpy(out.data() + used, replacement.data(), replacement.size());
      used += replacement.size();
      // Back to the initial state, so the refused sequence does not affect what follows.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

std::string convert(std::string_view in, Unit from, Unit to, std::string_view replacement) {
  // Indexed [from][to] in the order of Unit.
  static Converter table[3][3] = {
      {{kCp932, kCp932}, {kUtf8, kCp932}, {kUtf16, kCp932}},
      {{kCp932, kUtf8}, {kUtf8, kUtf8}, {kUtf16, kUtf8}},
      {{kCp932, kUtf16}, {kUtf8, kUtf16}, {kUtf16, kUtf16}},
  };
  // Each entry above reads {to, from}, as the constructor takes them, while the indexes go
  // [from][to].
  return table[static_cast<int>(from)][static_cast<int>(to)].run(in, from, replacement);
}

constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
// U+FFFD in little-endian order, with its length given because it is raw bytes rather than text.
constexpr std::string_view kUtf16Replacement{"\xFD\xFF", 2};

// Copies the bytes unswapped, so the units come out right on a little-endian machine.
std::u16string to_u16(const std::string& bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

std::string_view as_bytes(std::u16string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size() * 2};
}

}  // namespace

std::string cp932_to_utf8(std::string_view sjis) {
  return convert(sjis, Unit::Cp932, Unit::Utf8, kUtf8Replacement);
}

std::string utf8_to_cp932(std::string_view utf8) {
  return convert(utf8, Unit::Utf8, Unit::Cp932, "?");
}

std::u16string cp932_to_utf16(std::string_view sjis) {
  return to_u16(convert(sjis, Unit::Cp932, Unit::Utf16, kUtf16Replacement));
}

std::string utf16_to_cp932(std::u16string_view utf16) {
  return convert(as_bytes(utf16), Unit::Utf16, Unit::Cp932, "?");
}

std::u16string utf8_to_utf16(std::string_view utf8) {
  return to_u16(convert(utf8, Unit::Utf8, Unit::Utf16, kUtf16Replacement));
}

std::string utf16_to_utf8(std::u16string_view utf16) {
  return convert(as_bytes(utf16), Unit::Utf16, Unit::Utf8, kUtf8Replacement);
}

}  // namespace platform
