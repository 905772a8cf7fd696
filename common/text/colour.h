#pragma once
// Colour values: a packed colour is red | green << 8 | blue << 16 with the
// top byte 0; -1 stands for no colour where a parser fails.

#include <cstdint>

#include "common/text/tokenizer.h"

struct MaterialColor {
  std::int32_t rgb = 0;  // packed colour
  double ambient = 0;
  double diffuse = 0;
  double specular = 0;
  double trans = 0;  // transparency factor
  double red = 0;    // components 0-255
  double green = 0;
  double blue = 0;
  // Kept for the object records: texture id and paste kind letter.
  std::int32_t texture_id = 0;
  std::int32_t paste_kind = 0;
};

void material_color_clear(MaterialColor* color);
// Stores the packed colour and its three bytes as red, green and blue.
void material_color_set_rgb(MaterialColor* color, int rgb);

// "#RRGGBB", three decimal components separated by "," or ".", or a bare
// hexadecimal RRGGBB; -1 for a negative decimal number. At most 1023 bytes
// are read.
int rgb_parse(const char* text);
// The next field as a colour; an empty field gives 0, a field read as -1
// gives the default when that is not negative.
int tok_next_rgb(const char* text, int* pos, int* len, const TokSeps& seps, char* buffer = nullptr,
                 int size = 0, int default_rgb = 0);
void rgb_split(int rgb, int* red, int* green, int* blue);
// Each byte x factor / 255; a factor of exactly 255 gives the bytes.
void rgb_to_doubles(int rgb, double factor, double* red, double* green, double* blue);

// Asks the user for a colour, with the initial colour and 15 random ones
// as custom colours; 1 and the chosen colour, or 0 when cancelled.
int rgb_choose_dialog(int initial, void* owner, int* result);
