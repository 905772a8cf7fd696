#include "common/text/decimal_parse.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips white space and reads a sign; returns true for minus.
bool skip_space_and_sign(std::string_view& t) {
  std::size_t i = 0;
  while (i < t.size() && is_space(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  t.remove_prefix(i);
  return negative;
}

int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// Reads digits of the base, saturating at limit.
unsigned long long read_digits(std::string_view t, int base, unsigned long long limit) {
  unsigned long long value = 0;
  for (char c : t) {
    int d = digit_value(c, base);
    if (d < 0) break;
    if (value > (limit - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) return limit;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
  }
  return value;
}

// A whole number of at most 15 digits not followed by a fraction or an
// exponent: exact as a double, so it reads as from_chars reads it. Model
// lines are mostly such numbers.
bool read_short_integer(std::string_view t, double* value) {
  std::size_t i = 0;
  std::int64_t v = 0;
  while (i < t.size() && i < 15 && t[i] >= '0' && t[i] <= '9') v = v * 10 + (t[i++] - '0');
  if (i == 0) return false;
  if (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.' || t[i] == 'e' || t[i] == 'E'))
    return false;
  *value = static_cast<double>(v);
  return true;
}

// The number as the C library reads it, infinities and NaN included.
double read_double(std::string_view text) {
  double value = 0.0;
  // Most numbers of a model start with a digit: nothing to skip then.
  if (!text.empty() && text[0] >= '0' && text[0] <= '9' && read_short_integer(text, &value)) return value;
  bool negative = skip_space_and_sign(text);
  // from_chars takes no sign of its own here, so a second sign gives 0.
  if (text.empty() || text[0] == '-' || text[0] == '+') return 0.0;
  if (read_short_integer(text, &value)) return negative ? -value : value;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Overflow gives infinity and underflow zero, as the C library does.
    std::string_view digits = text.substr(0, static_cast<std::size_t>(result.ptr - text.data()));
    bool tiny = digits.find("e-") != std::string_view::npos || digits.find("E-") != std::string_view::npos;
    value = tiny ? 0.0 : HUGE_VAL;
  } else if (result.ec != std::errc{}) {
    value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

double text_to_double(std::string_view text) {
  const double value = read_double(text);
  return std::isfinite(value) ? value : 0.0;
}

bool text_to_finite(std::string_view text, double* value) {
  const double read = read_double(text);
  const bool finite = std::isfinite(read);
  *value = finite ? read : 0.0;
  return finite;
}

int text_to_int(std::string_view text) {
  bool negative = skip_space_and_sign(text);
  unsigned long long limit = negative ? static_cast<unsigned long long>(INT_MAX) + 1 : INT_MAX;
  unsigned long long v = read_digits(text, 10, limit);
  return negative ? static_cast<int>(-static_cast<long long>(v)) : static_cast<int>(v);
}

long long text_to_hex(std::string_view text) {
  bool negative = skip_space_and_sign(text);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
      digit_value(text[2], 16) >= 0)
    text.remove_prefix(2);
  unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
  unsigned long long v = read_digits(text, 16, limit);
  return negative ? static_cast<long long>(0 - v) : static_cast<long long>(v);
}
