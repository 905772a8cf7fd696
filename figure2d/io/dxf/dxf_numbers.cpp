/*
 * Reads and prints the numbers of DXF text without consulting the locale. Both parsers share
 * take_sign, which consumes leading blanks and one sign before the digits are looked at. Malformed
 * input yields a plain value and no error, so a caller cannot tell a written 0 from text that
 * holds no number.
 */
#include "figure2d/io/dxf/dxf_numbers.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace dxf {
namespace {

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips blanks and a sign; true for a minus.
bool take_sign(std::string_view& text) {
  text = skip_blanks(text);
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

}  // namespace

double parse_double(std::string_view text) {
  const bool negative = take_sign(text);
  // Only digits or a point may start the number: "nan" and "inf" read as 0.
  if (text.empty() || !(is_digit(text.front()) || text.front() == '.')) return 0.0;
  double value = 0.0;
  // The sign is already gone, since from_chars takes no "+". Text after the number, as in "2.5mm",
  // is left unread.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return 0.0;
  (void)end;
  return negative ? -value : value;
}

int parse_int(std::string_view text) {
  const bool negative = take_sign(text);
  long long value = 0;
  for (char c : text) {
    if (!is_digit(c)) break;
    value = value * 10 + (c - '0');
    // Holding the value at INT_MAX + 1 keeps long digit runs from overflowing, yet lets
    // "-2147483648" come out exactly.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

double wrapped_degrees(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  // Exactly 360 stays 360, so a full turn does not shrink to 0; 450 becomes 90 and -450 becomes
  // -90.
  return std::fabs(angle) > 360.0 ? std::fmod(angle, 360.0) : angle;
}

void append_fixed(std::string& out, double value) {
  // The largest double has 309 digits before the point.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) {
    out += "0.000000";
    return;
  }
  out.append(buffer, result.ptr);
}

void append_int(std::string& out, int value, int width) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const int length = static_cast<int>(result.ptr - buffer);
  if (length < width) out.append(static_cast<size_t>(width - length), ' ');
  out.append(buffer, result.ptr);
}

}  // namespace dxf
