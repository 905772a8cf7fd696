/*
 * Formats a length or an area as dimension text. The value is first divided into its unit, then
 * either written as it is or rounded, filled with zeros and grouped, in that order. Rounding works
 * on decimal text: the scaled magnitude gets an offset, its text is cut at the point, and the
 * result is scaled back. For example 1234567 in unit 2 with flags 1, one decimal and grouping
 * becomes 1234.567, then 12346 tenths, then "1,234.6".
 */
#include "figure2d/io/dim/dim_number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "figure2d/core/engine_utils.h"
#include "figure2d/io/dim/dim_text.h"
#include "figure2d/text/string_functions.h"

namespace {

constexpr int kTextBytes = 1024;
// Texts stay near the 1,023 bytes the engine's texts may hold.
constexpr int kMaxDecimals = 1000;

// 15 significant digits, a blank or "-" first, no trailing zeros.
std::string number_text(double value) {
  char buffer[kTextBytes];
  xtob_str_string(value, 0, buffer, sizeof buffer);
  return buffer;
}

// Ends the text at its first "." unless that is its first character.
void cut_at_point(std::string& text) {
  const std::size_t point = text.find('.');
  if (point != std::string::npos && point > 0) text.resize(point);
}

// An unlisted unit leaves the value as it is; unit 2 turns 1234 into 1.234.
double unit_divisor(int unit) {
  switch (unit) {
    case 1: return 10.0;
    case 2: return 1000.0;
    case 3: return 1000000.0;
    default: return 1.0;
  }
}

double power_of_ten(int exponent) {
  double result = 1.0;
  double base = 10.0;
  // Multiplies by repeated squaring: exponent 3 takes 10 and then 100, giving 1000. A negative
  // exponent gives the reciprocal at the end.
  for (unsigned n = static_cast<unsigned>(std::abs(exponent)); n != 0; n >>= 1) {
    if ((n & 1) != 0) result *= base;
    base *= base;
  }
  return exponent < 0 ? 1.0 / result : result;
}

// The scaled magnitude rounded to a five of its last digit: the digits of
// the magnitude without its last, rounded to a half by adding a quarter,
// followed by "5" for the upper half and "0" for the lower.
std::string round_to_five(double magnitude, bool negative) {
  // With one decimal, 123.4 arrives as 1234: 123.4 + 0.25 = 123.65, whose fraction is at least 50
  // hundredths, so the digits are 1235. 1232 gives 123.45 and so 1230.
  const double tenths = magnitude / 10.0 + 0.25;
  const double whole = std::floor(tenths);
  const double two_digits = std::fmod(std::floor(tenths * 100.0), 100.0);
  const double digits = whole * 10.0 + (two_digits >= 50.0 ? 5.0 : 0.0);
  std::string text = number_text(negative ? -digits : digits);
  cut_at_point(text);
  return text;
}

std::string rounded_text(double value, int mode, int decimals) {
  // Negative decimals round before the point: with -2, 1250 becomes 12.5, then 13, then 1300.
  const double scale = power_of_ten(decimals);
  double v = value * scale;
  const bool negative = v < 0.0;
  // Rounding the magnitude treats both signs alike: in half mode -2.5 becomes -3.
  v = std::fabs(v);
  std::string text;
  if (mode == kDimRoundingFive) {
    text = round_to_five(v, negative);
  } else {
    if (mode == kDimRoundingHalf) v += 0.5;
    else if (mode == kDimRoundingDown) v += 0.001;
    else if (mode == kDimRoundingUp) v += 0.99999999;
    text = number_text(negative ? -v : v);
    cut_at_point(text);
  }
  text = number_text(std::strtod(text.c_str(), nullptr) / scale);
  if (decimals < 1) {
    cut_at_point(text);
  } else {
    const std::size_t point = text.find('.');
    if (point != std::string::npos && point > 0 && text.size() > point + decimals + 1) text.resize(point + decimals + 1);
  }
  return text;
}

void fill_zeros(std::string& text, int decimals) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos || point == 0) {
    text += '.';
    text.append(static_cast<std::size_t>(decimals), '0');
    return;
  }
  // "12.5" with three decimals lacks two digits and becomes "12.500".
  const long missing = decimals - static_cast<long>(text.size() - point - 1);
  if (missing > 0) text.append(static_cast<std::size_t>(missing), '0');
}

void group_digits(std::string& text) {
  const std::size_t point = text.find('.');
  long g = point == std::string::npos ? static_cast<long>(text.size()) : static_cast<long>(point);
  for (g -= 3; g >= 1; g -= 3) {
    const char before = text[static_cast<std::size_t>(g - 1)];
    // Stops before a sign or blank, so "-123456" becomes "-123,456" without a comma after the
    // minus.
    if (before == ' ' || before == '-' || before == '+') break;
    text.insert(static_cast<std::size_t>(g), 1, ',');
  }
}

}  // namespace

char* xtob_new_marume(char* reuse, double value, int flags, int decimals, int unit, int grouping, int square,
                      int zero_deletion) {
  // The limit also bounds the zeros that fill_zeros can append.
  decimals = std::clamp(decimals, -kMaxDecimals, kMaxDecimals);
  const double divisor = unit_divisor(unit);
  double v = value / divisor;
  // An area needs the unit divisor twice.
  if (square == 1) v /= divisor;
  std::string text;
  if ((flags & 1) == 0) {
    text = number_text(v);
  } else {
    // Bit 0 of flags switches rounding on and the bits above it hold the mode.
    text = rounded_text(v, flags >> 1, decimals);
    if (zero_deletion != 1 && decimals > 0) fill_zeros(text, decimals);
  }
  if (grouping == 1) group_digits(text);
  // A positive number carries a blank where a negative one has its minus.
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return dyn_string_set(reuse, text.c_str(), nullptr, 0);
}
