// The clipboard's plain text as the model reader takes it: a scrambled
// text restored, leading line breaks dropped, optionally wrapped in one
// "{" ... "}" block.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/scramble/peg_scramble.h"
#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "xview/core/xview.h"

namespace {

constexpr std::size_t kClipboardTextMax = 100'000'000;

// The text of the plain-text block, measured by the block's own size so
// that a block without a terminating NUL is never read past its end. A
// scrambled text's header holds NUL bytes: its body runs to the first NUL
// after the header instead.
bool TakeClipboardBytes(std::string& bytes) {
  if (!platform::clipboard_open()) return false;
  const platform::MemHandle block = platform::clipboard_get_data(platform::kClipText);
  const void* data = block == nullptr ? nullptr : platform::mem_lock(block);
  if (data != nullptr) {
    const auto* begin = static_cast<const char*>(data);
    const std::size_t size = std::min(platform::mem_size(block), kClipboardTextMax);
    const bool scrambled = peg_header_key(begin, static_cast<int>(size)) != 0;
    const std::size_t from = scrambled ? kPegHeaderSize : 0;
    const void* zero = std::memchr(begin + from, '\0', size - from);
    bytes.assign(begin, zero == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(zero) - begin));
    platform::mem_unlock(block);
  }
  platform::clipboard_close();
  return data != nullptr;
}

}  // namespace

bool XView::ReadClipboardText(std::string& text, int wrap) {
  text.clear();
  copied_item = nullptr;
  std::string bytes;
  if (!TakeClipboardBytes(bytes)) return false;
  if (peg_header_key(bytes.data(), static_cast<int>(bytes.size())) != 0) {
    bytes.push_back('\0');
    const int length = peg_unscramble(bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(bytes.size()) - 1);
    bytes.resize(static_cast<std::size_t>(length));
  }
  const std::size_t start = bytes.find_first_not_of("\r\n");
  const std::string_view body = start == std::string::npos ? std::string_view{} : std::string_view(bytes).substr(start);
  if (wrap != 0) {
    text.reserve(body.size() + 6);
    text.append("{\r\n").append(body).append("\r\n}");
  } else {
    text.assign(body);
  }
  return true;
}

char* XView::ReadClipboardText(char* buffer, int* length, int wrap) {
  if (length != nullptr) *length = 0;
  std::string text;
  if (!ReadClipboardText(text, wrap)) return buffer;
  char* grown = static_cast<char*>(std::realloc(buffer, text.size() + 16));
  if (grown == nullptr) return buffer;
  std::memcpy(grown, text.c_str(), text.size() + 1);
  if (length != nullptr) *length = static_cast<int>(text.size()) + 1;
  return grown;
}
