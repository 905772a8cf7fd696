// The face range list of area attributes: "a-b" entries cut at ".", read
// up to the first ";". An open or non-positive end closes a's block of a
// thousand face numbers.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "xview/core/xview.h"

namespace {

constexpr int kRangeGrowStep = 50;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The leading integer, as atoi reads it but held to the range of int.
long long leading_integer(std::string_view text) {
  const std::string digits(text);
  const long long value = std::strtoll(digits.c_str(), nullptr, 10);
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value;
}

}  // namespace

int XView::GrowRangeList() {
  const std::size_t wanted = range_list.size() + 5;
  if (wanted < range_list.capacity()) return static_cast<int>(wanted);
  range_list.reserve(range_list.capacity() + kRangeGrowStep);
  return static_cast<int>(range_list.capacity());
}

void XView::FreeRangeList() {
  range_list.clear();
  range_list.shrink_to_fit();
}

void XView::ParseRangeList(const char* text) {
  FreeRangeList();
  GrowRangeList();
  if (text == nullptr) return;
  std::string_view list(text);
  list = list.substr(0, list.find(';'));
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find('.', start), list.size());
    const std::string_view entry = trimmed(list.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) continue;
    GrowRangeList();
    const long long low = leading_integer(entry);
    const std::size_t dash = entry.find('-');
    long long high = dash == std::string_view::npos ? low : leading_integer(entry.substr(dash + 1));
    if (dash != std::string_view::npos && high < 1) high = std::min<long long>(low / 1000 * 1000 + 999, INT_MAX);
    range_list.emplace_back(static_cast<int>(low), static_cast<int>(high));
  }
}

int XView::IsInRangeList(int value) const {
  if (range_list.empty()) return 1;
  for (const auto& [low, high] : range_list)
    if (low <= value && value <= high) return 1;
  return 0;
}
