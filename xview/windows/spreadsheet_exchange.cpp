// The data exchange with a client program: the client lends a text to the
// clipboard under "exeldata-<n>" and sends the data message with its window
// and n; the view runs the text and answers with two values.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "platform/window/registered_names.h"
#include "xview/core/xview.h"

namespace {

constexpr std::string_view kHeader = "ExelData";

bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Cuts the first field of `rest` (up to "," or TAB) and moves past it.
std::string_view cut_field(std::string_view& rest) {
  const std::size_t end = rest.find_first_of(",\t");
  const std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return trimmed(field);
}

int field_integer(std::string_view field) {
  const std::string digits(field);
  return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

// The clipboard block of the format, as text: measured by the block's own
// size and ended at its first zero, so a block without one is never read
// past its end. Nothing when the clipboard holds no such block.
bool take_lent_text(int number, std::string& text) {
  if (!platform::clipboard_open()) return false;
  char name[32];
  std::snprintf(name, sizeof name, "exeldata-%d", number);
  const unsigned format = platform::register_name(name);
  const platform::MemHandle block = format == 0 ? nullptr : platform::clipboard_get_data(format);
  const void* bytes = block == nullptr ? nullptr : platform::mem_lock(block);
  if (bytes != nullptr) {
    const auto* begin = static_cast<const char*>(bytes);
    const std::size_t size = platform::mem_size(block);
    const void* zero = std::memchr(begin, '\0', size);
    text.assign(begin, zero == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(zero) - begin));
    platform::mem_unlock(block);
  }
  platform::clipboard_close();
  return bytes != nullptr;
}

}  // namespace

platform::LResult XView::ExchangeSpreadsheetData(platform::WindowHandle requester, int number) {
  std::string text;
  if (!take_lent_text(number, text)) return 0;
  const bool headed = same_letters(std::string_view(text).substr(0, kHeader.size()), kHeader);
  if (!headed) platform::send_message(requester, JCOM_EXCEL_DATA, static_cast<platform::WParam>(-1), -1);
  int first = -1;
  int second = -1;
  ApplySpreadsheetData(text.c_str(), &first, &second);
  if (headed) {
    platform::send_message(requester, JCOM_EXCEL_DATA, static_cast<platform::WParam>(first), second);
  }
  return 0;
}

void XView::ApplySpreadsheetData(const char* text, int* first, int* second) {
  *first = -1;
  *second = -1;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (same_letters(cut_field(line), kHeader)) {
      *first = field_integer(cut_field(line));
      indices.first_created = -1;
      *second = indices.first_created;
      return;
    }
  }
}
