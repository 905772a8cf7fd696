/*
 * Puts a table on the clipboard in two text forms and takes one back. Both ways open the
 * clipboard, work on its memory blocks through put_block or block_bytes, and close it again
 * whether or not a block was stored or found.
 */
#include "xview/attributes/table_clipboard.h"

#include <cstring>

#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "platform/text_codec.h"

namespace {

bool put_block(unsigned format, const void* bytes, std::size_t size) {
  const platform::MemHandle block = platform::mem_alloc(platform::kMemMoveable, size);
  if (block == nullptr) return false;
  std::memcpy(platform::mem_lock(block), bytes, size);
  platform::mem_unlock(block);
  // Once accepted, the block belongs to the clipboard; it is freed here only after a refusal.
  if (platform::clipboard_set_data(format, block)) return true;
  platform::mem_free(block);
  return false;
}

// The block's bytes up to the first zero unit of `unit` bytes.
std::optional<std::string> block_bytes(unsigned format, std::size_t unit) {
  const platform::MemHandle block = platform::clipboard_get_data(format);
  const void* data = block == nullptr ? nullptr : platform::mem_lock(block);
  if (data == nullptr) return std::nullopt;
  const auto* begin = static_cast<const char*>(data);
  // Whole units count: 7 bytes with unit 2 are taken as 6. Stepping by units keeps a zero half of
  // a UTF-16 unit from ending the text.
  const std::size_t size = platform::mem_size(block) / unit * unit;
  std::size_t end = 0;
  while (end < size && std::memcmp(begin + end, "\0\0", unit) != 0) end += unit;
  std::string bytes(begin, end);
  platform::mem_unlock(block);
  return bytes;
}

}  // namespace

bool put_table_text(std::string_view sjis) {
  if (!platform::clipboard_open()) return false;
  platform::clipboard_empty();
  // The stored size includes the closing zero that readers stop at.
  const std::string plain = std::string(sjis) + '\0';
  const std::u16string wide = platform::cp932_to_utf16(sjis) + u'\0';
  const bool done = put_block(platform::kClipText, plain.data(), plain.size()) &&
                    put_block(platform::kClipUnicodeText, wide.data(), wide.size() * sizeof(char16_t));
  platform::clipboard_close();
  return done;
}

std::optional<std::string> take_table_text() {
  if (!platform::clipboard_open()) return std::nullopt;
  std::optional<std::string> text = block_bytes(platform::kClipText, 1);
  // An empty plain text still counts as found; Unicode is tried just when no plain block could be
  // read.
  if (!text) {
    if (std::optional<std::string> wide = block_bytes(platform::kClipUnicodeText, 2)) {
      std::u16string units(wide->size() / 2, u'\0');
      std::memcpy(units.data(), wide->data(), units.size() * 2);
      text = platform::utf16_to_cp932(units);
    }
  }
  platform::clipboard_close();
  return text;
}
