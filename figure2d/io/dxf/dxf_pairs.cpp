/*
 * Cuts the bytes of a DXF file into lines and joins them into group pairs. PairReader::next skips
 * lines until one holds only digits and blanks, then takes the following line as the value,
 * whatever it contains. The returned views point into the caller's bytes, which must outlive the
 * pairs.
 */
#include "figure2d/io/dxf/dxf_pairs.h"

#include <cstdint>

#include "figure2d/io/dxf/dxf_read_state.h"

namespace dxf {
namespace {

// Lead-byte ranges of the two-byte characters of CP932.
bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The line cut to kValueBytes at a character boundary, so that a lead byte
// never loses its trail byte.
std::string_view bounded(std::string_view line) {
  if (line.size() <= kValueBytes) return line;
  std::size_t end = 0;
  while (end < line.size()) {
    const std::size_t step = is_lead_byte(static_cast<unsigned char>(line[end])) ? 2 : 1;
    // With a lead byte at index 1022 the character would end at 1024, so the cut falls at 1022
    // bytes.
    if (end + step > kValueBytes) break;
    end += step;
  }
  return line.substr(0, end);
}

bool is_code_line(std::string_view line) {
  bool digit = false;
  for (char c : line) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != ' ') return false;
  }
  return digit;
}

int code_of(std::string_view line) {
  long long value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') continue;
    value = value * 10 + (c - '0');
    // Stops before the sum can overflow. The pair is still delivered, so its value line is
    // consumed.
    if (value > 1'000'000) return -1;  // no such group code
  }
  return static_cast<int>(value);
}

}  // namespace

std::string_view PairReader::line() {
  const std::size_t begin = at_;
  std::size_t end = data_.find('\n', begin);
  if (end == std::string_view::npos) end = data_.size();
  at_ = end < data_.size() ? end + 1 : end;
  std::string_view text = data_.substr(begin, end - begin);
  const std::size_t cut = text.find('\r');
  if (cut != std::string_view::npos) text = text.substr(0, cut);
  return bounded(text);
}

bool PairReader::next(Pair& pair) {
  pair.code = -1;
  for (;;) {
    if (at_ >= data_.size()) return false;
    const std::string_view code_line = line();
    if (!is_code_line(code_line)) continue;
    pair.code = code_of(code_line);
    break;
  }
  if (at_ >= data_.size()) return false;
  pair.value = line();
  return true;
}

}  // namespace dxf
