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
