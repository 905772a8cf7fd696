#pragma once
// Numbers as decimal text: 15 significant digits with trailing zeros
// dropped, the form every text file of the program stores. Magnitudes of
// 1e100 and more keep "%lf" while its whole part fits the readers' 110
// bytes, and take the shortest exponent form beyond. Writers never
// pass the buffer size; a text that does not fit is written in exponent
// form (readable back to the same value), and only when even that does not
// fit the buffer becomes "".

#include <cstddef>
#include <string>

// The text of num_to_text without a buffer.
std::string num_text(double value, int width);
// The text of num_to_text with width 1, appended: what the model writers put
// in every number column, without a string of its own.
void num_append(std::string& out, double value);
// The same text written at out, which has kNumberCharsMax bytes of room;
// returns its end. Values of the "%lf" form (magnitudes from 1e100, or up
// to 1e-100 but not 0), whose text may be longer, write nothing and give
// null.
constexpr std::size_t kNumberCharsMax = 128;
char* num_chars(double value, char* out);

// width 0 keeps a blank in the sign place of positive values; width != 0
// drops it; 2..50 left-pads with "0" to width bytes (keeping the last ones).
char* num_to_text(double value, int width, char* buffer, int size);
template <std::size_t N>
char* num_to_text(double value, int width, char (&buffer)[N]) {
  return num_to_text(value, width, buffer, static_cast<int>(N));
}

char* num_to_text_snapped(double value, char* buffer, int size);
template <std::size_t N>
char* num_to_text_snapped(double value, char (&buffer)[N]) {
  return num_to_text_snapped(value, buffer, static_cast<int>(N));
}

// decimals 0: whole number; 1..90: exactly that many decimals, rounded half
// away from zero on the decimal text; -1..-90: rounded to 10^-decimals;
// other counts: num_to_text with width 1.
char* num_format_decimals(int decimals, double value, char* buffer, int size);

// Rounded to n decimals (half away from zero), then num_to_text width 1.
char* num_round_to_text(double value, int n, char* buffer, int size);
template <std::size_t N>
char* num_round_to_text(double value, int n, char (&buffer)[N]) {
  return num_round_to_text(value, n, buffer, static_cast<int>(N));
}

// 0 when the magnitude is below 1e-11.
double num_snap_zero(double value);
double num_sign(double value);
// The number after every "," is removed (at most 1023 bytes are read).
double num_parse_grouped(const char* text);
double clamp_value(double low, double value, double high);
