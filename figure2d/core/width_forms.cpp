#include "figure2d/core/width_forms.h"

#include <array>

#include "figure2d/core/engine_utils.h"

namespace {

// Full-width forms of 0x20..0x7E: U+3000 and U+FF01..U+FF5E in code page
// 932. Backslash and tilde follow Unicode (U+FF3C, U+FF5E), not the
// JIS-Roman yen sign and overline; the quotes are U+FF02 and U+FF07, which
// code page 932 keeps among its extension characters.
constexpr std::array<unsigned short, 95> kAsciiFull = {
    0x8140, 0x8149, 0xFA57, 0x8194, 0x8190, 0x8193, 0x8195, 0xFA56, 0x8169, 0x816A, 0x8196, 0x817B,
    0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262,
    0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D,
    0x815F, 0x816E, 0x814F, 0x8151, 0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160};

// Full-width forms of the half-width katakana 0xA1..0xDF (Unicode's
// compatibility forms). The voiced marks become the spacing marks U+309B
// and U+309C; a voiced kana stays two characters.
constexpr std::array<unsigned short, 63> kKanaFull = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383,
    0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367,
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F,
    0x8393, 0x814A, 0x814B};

}  // namespace

unsigned single_to_double(unsigned byte) {
  if (byte >= 0x20 && byte <= 0x7E) return kAsciiFull[byte - 0x20];
  if (byte >= 0xA1 && byte <= 0xDF) return kKanaFull[byte - 0xA1];
  return byte;
}

unsigned double_to_single(unsigned code) {
  for (unsigned i = 0; i < kAsciiFull.size(); ++i)
    if (kAsciiFull[i] == code) return 0x20 + i;
  for (unsigned i = 0; i < kKanaFull.size(); ++i)
    if (kKanaFull[i] == code) return 0xA1 + i;
  return code;
}

unsigned jis_to_sjis(unsigned jis) {
  unsigned hi = jis >> 8;
  unsigned lo = jis & 0xFF;
  if (hi < 0x21 || hi > 0x7E || lo < 0x21 || lo > 0x7E) return 0;
  if (hi & 1) {
    lo += lo < 0x60 ? 0x1F : 0x20;
  } else {
    lo += 0x7E;
  }
  hi = ((hi + 1) >> 1) + (hi < 0x5F ? 0x70 : 0xB0);
  return hi << 8 | lo;
}

unsigned sjis_to_jis(unsigned sjis) {
  unsigned hi = sjis >> 8;
  unsigned lo = sjis & 0xFF;
  if (!((hi >= 0x81 && hi <= 0x9F) || (hi >= 0xE0 && hi <= 0xEF))) return 0;
  if (lo < 0x40 || lo == 0x7F || lo > 0xFC) return 0;
  hi = (hi - (hi <= 0x9F ? 0x70 : 0xB0)) * 2;
  if (lo >= 0x9F) {
    lo -= 0x7E;
  } else {
    hi -= 1;
    lo -= lo > 0x7F ? 0x20 : 0x1F;
  }
  return hi << 8 | lo;
}

namespace {

// Shared walk of both conversions; `convert` writes the form of one
// character (single byte, or double-byte code) and returns its length, or
// -1 to end the result. A lead byte before the NUL ends the walk, or with
// lone_lead_is_char is converted as a code with a zero trail byte.
template <typename Convert>
int convert_width(const char* source, char* dest, int dest_size, bool lone_lead_is_char, Convert convert) {
  if (source == nullptr || dest == nullptr || dest_size < 1) return 0;
  int out = 0;
  for (int i = 0;;) {
    const int cls = sjis_char_class(source, i);
    if (cls == 0) break;
    char form[2];
    int len = 0;
    if (cls == 1) {
      len = convert(static_cast<unsigned char>(source[i]), false, form);
      i += 1;
    } else if (cls == 2) {
      const bool lone = source[i + 1] == '\0';
      if (lone && !lone_lead_is_char) break;
      const unsigned code = static_cast<unsigned char>(source[i]) << 8 | static_cast<unsigned char>(source[i + 1]);
      len = convert(code, true, form);
      i += lone ? 1 : 2;
    } else {
      i += 1;
    }
    if (len < 0 || out + len > dest_size - 1) break;
    for (int k = 0; k < len; ++k) dest[out++] = form[k];
  }
  dest[out] = '\0';
  return out;
}

int put_code(unsigned code, char* form) {
  if (code > 0xFF) {
    form[0] = static_cast<char>(code >> 8);
    form[1] = static_cast<char>(code & 0xFF);
    return 2;
  }
  form[0] = static_cast<char>(code);
  return 1;
}

}  // namespace

int to_full_width(const char* source, char* dest, int dest_size) {
  return convert_width(source, dest, dest_size, false, [](unsigned code, bool is_double, char* form) {
    if (is_double) return put_code(code, form);
    const unsigned full = single_to_double(code);
    // A character without a full-width form (0xA0) ends the result, as its
    // zero high byte would.
    return full <= 0xFF ? -1 : put_code(full, form);
  });
}

int to_half_width(const char* source, char* dest, int dest_size) {
  return convert_width(source, dest, dest_size, true, [](unsigned code, bool is_double, char* form) {
    if (!is_double) return put_code(code, form);
    const unsigned half = double_to_single(code);
    form[0] = half == code ? '.' : static_cast<char>(half);
    return 1;
  });
}
