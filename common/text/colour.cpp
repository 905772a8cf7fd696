/*
 * Reads, splits and picks colours packed into one int with red in the lowest byte. Text colours
 * may be hexadecimal or three decimal fields, and both end in the same packing. A negative value
 * marks a colour that is not set, and the token reader replaces it with the caller's default if
 * that is not negative.
 */
#include "common/text/colour.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "common/text/decimal_parse.h"
#include "common/text/random15.h"
#include "platform/prompts.h"

namespace {

int pack(int red, int green, int blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// Text has red first, the packed form has it lowest: "FF8000" becomes 0x0080FF. Digits above the
// low 24 bits are ignored.
int pack_hex(std::string_view digits) {
  auto value = static_cast<unsigned long long>(text_to_hex(digits));
  return pack(static_cast<int>(value >> 16), static_cast<int>(value >> 8), static_cast<int>(value));
}

}  // namespace

void material_color_clear(MaterialColor* color) { *color = MaterialColor{}; }

// Keeps the packed value and its three components in step; -1 stays in rgb while each component
// becomes 255.
void material_color_set_rgb(MaterialColor* color, int rgb) {
  color->rgb = rgb;
  color->red = rgb & 0xFF;
  color->green = (rgb >> 8) & 0xFF;
  color->blue = (rgb >> 16) & 0xFF;
}

int rgb_parse(const char* text) {
  if (text == nullptr) return 0;
  std::string copy(text, ::strnlen(text, 1023));
  if (!copy.empty() && copy[0] == '#') return pack_hex(std::string_view(copy).substr(1));
  std::size_t comma = copy.find(',');
  std::size_t point = copy.find('.');
  // A separator at position 0 does not count as a split.
  bool split = (comma != std::string::npos && comma > 0) || (point != std::string::npos && point > 0);
  if (split) {
    std::array<int, 3> parts{};
    std::string field(copy.size() + 1, '\0');
    for (int& part : parts) {
      tok_split_first(copy.data(), field.data(), static_cast<int>(field.size()), {",", "."});
      part = text_to_int(field.c_str());
    }
    return pack(parts[0], parts[1], parts[2]);
  }
  if (text_to_int(copy) < 0) return -1;
  // A number without separators is read as hexadecimal, so "255" means green 2 and blue 0x55, not
  // red 255.
  return pack_hex(copy);
}

int tok_next_rgb(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer, int size,
                 int default_rgb) {
  *len = 0;
  if (*pos < 0) return default_rgb;
  int start = *pos;
  int next = tok_next(text, &start, len, seps, buffer, size, "");
  int rgb = 0;
  // An empty field gives 0; the default serves only for a negative *pos or a negative colour.
  if (*len > 0) {
    std::string field(text + start, static_cast<std::size_t>(std::min(*len, 110)));
    rgb = rgb_parse(field.c_str());
    if (rgb < 0 && default_rgb >= 0) rgb = default_rgb;
  }
  *pos = next;
  return rgb;
}

void rgb_split(int rgb, int* red, int* green, int* blue) {
  *red = rgb & 0xFF;
  *green = (rgb >> 8) & 0xFF;
  *blue = (rgb >> 16) & 0xFF;
}

void rgb_to_doubles(int rgb, double factor, double* red, double* green, double* blue) {
  int r = 0, g = 0, b = 0;
  rgb_split(rgb, &r, &g, &b);
  // Factor 255 keeps components at 0 to 255, factor 1 maps them to 0 to 1.
  double scale = factor == 255.0 ? 1.0 : factor / 255.0;
  *red = r * scale;
  *green = g * scale;
  *blue = b * scale;
}

int rgb_choose_dialog(int initial, void* owner, int* result) {
  (void)owner;  // the prompter places its dialog itself
  std::array<int, 16> custom{};
  custom[0] = initial;
  // The first custom slot offers the initial colour, the other fifteen random ones.
  for (std::size_t i = 1; i < custom.size(); ++i) {
    double share = random15() / 32767.0;
    custom[i] = std::min(static_cast<int>(share * 0xFFFFFF), 0xFFFFFF);
  }
  int chosen = initial;
  // When no colour is chosen, *result stays untouched.
  if (!platform::choose_colour(initial, custom, &chosen)) return 0;
  if (result != nullptr) *result = chosen;
  return 1;
}
