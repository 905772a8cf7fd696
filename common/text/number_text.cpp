#include "common/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"

namespace {

// The typed readers take at most this many bytes of a number.
constexpr std::size_t kNumberReadBytes = 110;

// "%lf", unless the reader would cut its whole part (from 1e110 on, 1e109
// when negative): then the shortest text that reads back the same value.
std::string printf_fixed(double value) {
  // "%lf" of 1e308 has 316 bytes.
  char text[400];
  std::snprintf(text, sizeof text, "%lf", value);
  if (std::strcspn(text, ".") <= kNumberReadBytes) return text;
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Writes the decimal form of a value with 1e-100 < |x| < 1e100 (or 0): "-"
// or a blank, then the digits of its 15-digit mantissa around the point,
// trailing zeros dropped; at most a sign, "0.", 99 zeros and 15 digits, or
// 100 digits (kNumberCharsMax). Returns the end of the text.
char* decimal_chars(double value, char* out) {
  // d.dddddddddddddde+XX: the same correctly rounded digits as "%.14e".
  char mantissa[32];
  const char* end = std::to_chars(mantissa, mantissa + sizeof mantissa, std::fabs(value),
                                  std::chars_format::scientific, 14).ptr;
  char digits[15];
  digits[0] = mantissa[0];
  std::memcpy(digits + 1, mantissa + 2, 14);
  int exponent = 0;
  std::from_chars(mantissa + 18, end, exponent);
  if (mantissa[17] == '-') exponent = -exponent;
  const int point = value == 0 ? 0 : exponent + 1;

  char* at = out;
  *at++ = value < 0 ? '-' : ' ';
  if (point >= 15) {
    // Every mantissa digit, then zeros up to the point; no point is written.
    std::memcpy(at, digits, 15);
    at += 15;
    std::memset(at, '0', static_cast<std::size_t>(point - 15));
    return at + (point - 15);
  }
  if (point <= 0) {
    *at++ = '0';
    *at++ = '.';
    std::memset(at, '0', static_cast<std::size_t>(-point));
    at += -point;
    std::memcpy(at, digits, 15);
    at += 15;
  } else {
    std::memcpy(at, digits, static_cast<std::size_t>(point));
    at += point;
    *at++ = '.';
    std::memcpy(at, digits + point, static_cast<std::size_t>(15 - point));
    at += 15 - point;
  }
  while (at[-1] == '0') --at;
  if (at[-1] == '.') --at;
  return at;
}

bool uses_printf_form(double x) {
  double magnitude = std::fabs(x);
  return std::isnan(x) || magnitude >= 1e100 || (magnitude > 0 && magnitude <= 1e-100);
}

// Copies the text when it fits; otherwise the value in exponent form.
char* put_number(const std::string& text, double value, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return buffer;
  if (static_cast<int>(text.size()) < size) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
  }
  char exponent[40];
  std::snprintf(exponent, sizeof exponent, "%.14e", value);
  str_copy_bounded(buffer, static_cast<int>(std::strlen(exponent)) < size ? exponent : "", size);
  return buffer;
}

// value rounded half away from zero to a multiple of unit.
double round_to_unit(double value, double unit) { return std::round(value / unit) * unit; }

// Rounds a decimal text to d places behind the point, on its digits.
std::string round_decimal_text(std::string text, int d) {
  if (text.find_first_not_of("-0123456789.") != std::string::npos) return text;
  std::size_t point = text.find('.');
  if (point == std::string::npos) {
    point = text.size();
    text += '.';
  }
  text.append(static_cast<std::size_t>(d), '0');
  const std::size_t decider = point + static_cast<std::size_t>(d) + 1;
  const bool round_up = decider < text.size() && text[decider] >= '5';
  text.resize(decider);
  if (!round_up) return text;
  std::size_t first = text[0] == '-' ? 1 : 0;
  std::size_t i = text.size();
  while (i > first) {
    --i;
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return text;
    }
    text[i] = '0';
  }
  text.insert(first, 1, '1');
  return text;
}

}  // namespace

std::string num_text(double value, int width) {
  std::string text;
  if (uses_printf_form(value)) {
    text = printf_fixed(value);
  } else {
    char decimal[kNumberCharsMax];
    text.assign(decimal, decimal_chars(value, decimal));
  }
  if (width != 0 && !text.empty() && text[0] == ' ') text.erase(0, 1);
  if (width >= 2 && width <= 50) {
    text = std::string(50, '0') + text;
    text.erase(0, text.size() - static_cast<std::size_t>(width));
  }
  return text;
}

char* num_chars(double value, char* out) {
  // Whole numbers below 15 digits, most of a model's, have no mantissa to
  // round.
  if (std::fabs(value) < 1e15 && value == std::trunc(value))
    return std::to_chars(out, out + kNumberCharsMax, static_cast<long long>(value)).ptr;
  if (uses_printf_form(value)) return nullptr;
  char* end = decimal_chars(value, out);
  if (out[0] != ' ') return end;
  std::memmove(out, out + 1, static_cast<std::size_t>(end - out - 1));
  return end - 1;
}

void num_append(std::string& out, double value) {
  char text[kNumberCharsMax];
  if (const char* end = num_chars(value, text)) out.append(text, static_cast<std::size_t>(end - text));
  else out.append(num_text(value, 1));
}

char* num_to_text(double value, int width, char* buffer, int size) {
  return put_number(num_text(value, width), value, buffer, size);
}

char* num_to_text_snapped(double value, char* buffer, int size) {
  return num_to_text(num_snap_zero(value), 1, buffer, size);
}

char* num_format_decimals(int decimals, double value, char* buffer, int size) {
  if (decimals == 0) {
    double whole = std::round(value);
    return put_number(num_text(whole, 1), whole, buffer, size);
  }
  if (decimals >= 1 && decimals <= 90)
    return put_number(round_decimal_text(num_text(value, 1), decimals), value, buffer, size);
  if (decimals >= -90 && decimals <= -1) {
    double rounded = round_to_unit(value, std::pow(10.0, -decimals));
    return put_number(num_text(rounded, 1), rounded, buffer, size);
  }
  return num_to_text(value, 1, buffer, size);
}

char* num_round_to_text(double value, int n, char* buffer, int size) {
  double scale = std::pow(10.0, n);
  double rounded = std::isfinite(value * scale) ? std::round(value * scale) / scale : value;
  return num_to_text(rounded, 1, buffer, size);
}

double num_snap_zero(double value) { return std::fabs(value) < 1e-11 ? 0.0 : value; }

double num_sign(double value) { return value < 0 ? -1.0 : (value > 0 ? 1.0 : 0.0); }

double num_parse_grouped(const char* text) {
  if (text == nullptr) return 0.0;
  std::string digits(text, ::strnlen(text, 1023));
  std::erase(digits, ',');
  return text_to_double(digits);
}

double clamp_value(double low, double value, double high) {
  if (low > value) return low;
  if (value > high) return high;
  return value;
}
