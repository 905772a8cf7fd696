/*
 * Copies a figure to the clipboard and pastes it back through a private block: the header image
 * followed by seven columns of 32-bit values. Copying places that block first, which empties the
 * clipboard, then adds the picture and the texts. Pasting checks the block's size and claimed
 * count, makes room in the store and only then overwrites header and columns.
 */
#include "figure2d/io/figure_clipboard.h"

#include <cmath>
#include <cstring>

#include "figure2d/core/figure_store.h"
#include "figure2d/io/clipboard_picture.h"
#include "figure2d/io/mpw_file.h"
#include "figure2d/core/mpw_header.h"
#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"

namespace {

// The Windows clipboard takes memory blocks only when they are moveable.
constexpr unsigned kShared = platform::kMemMoveable | platform::kMemZeroInit | platform::kMemShare;

// Puts a block on the clipboard (emptying it first when asked); the block
// is freed when it could not be placed.
bool place(unsigned format, platform::MemHandle block, bool empty_first) {
  if (!platform::clipboard_open()) {
    platform::mem_free(block);
    return false;
  }
  if (empty_first) platform::clipboard_empty();
  const bool placed = platform::clipboard_set_data(format, block);
  // Once placed, the block belongs to the clipboard and must not be freed here.
  if (!placed) platform::mem_free(block);
  platform::clipboard_close();
  return placed;
}

void copy_private_block(FigureContext* ctx, int start, int n) {
  const std::size_t column_bytes = sizeof(std::int32_t) * static_cast<std::size_t>(n);
  platform::MemHandle block = platform::mem_alloc(kShared, kHeaderBytes + 7 * column_bytes);
  if (block == nullptr) return;
  header_from_context(ctx);
  // Set after header_from_context and before the header is copied, so that the block carries the
  // count.
  header_value(ctx->mem, kHeaderCountValue) = n;
  auto* bytes = static_cast<unsigned char*>(platform::mem_lock(block));
  std::memcpy(bytes, header_bytes(ctx), kHeaderBytes);
  for (int c = 0; c < 7; ++c)
    std::memcpy(bytes + kHeaderBytes + c * column_bytes, (ctx->*kColumns[c]) + start, column_bytes);
  platform::mem_unlock(block);
  place(static_cast<unsigned>(ctx->clipboard_format), block, true);
}

// Closes the clipboard on every way out of a paste.
struct OpenClipboard {
  bool open = platform::clipboard_open();
  ~OpenClipboard() {
    if (open) platform::clipboard_close();
  }
};

}  // namespace

int xtob_cboard_copy(FigureContext* ctx, int start) {
  if (ctx == nullptr || start < 0 || start >= ctx->max) return 0;
  const int end = find_end(ctx, start);
  // A start beyond the figure's end marker only reaches the store's guard.
  if (end < start || end >= ctx->max) return 0;
  // Counts the end marker's slot too. With n = 3 a column takes 12 bytes, so column c starts at
  // kHeaderBytes + 12 * c.
  const int n = end - start + 1;
  // Has to come first: it empties the clipboard and would wipe out the other two forms.
  copy_private_block(ctx, start, n);
  copy_picture(ctx, start);
  texts_to_clipboard(ctx, start);
  return 1;
}

int xtob_cboard_paste(FigureContext* ctx, int start) {
  if (ctx == nullptr || start < 0 || start >= ctx->max) return 0;
  OpenClipboard clipboard;
  if (!clipboard.open) return 0;
  platform::MemHandle block = platform::clipboard_get_data(static_cast<unsigned>(ctx->clipboard_format));
  if (block == nullptr) return 0;
  const std::size_t size = platform::mem_size(block);
  if (size < kHeaderBytes + kMpwSlotBytes) return 0;
  // The memory block may be larger than was asked for, so this is only an upper limit; the true
  // number of slots stands in the header.
  const std::size_t held = (size - kHeaderBytes) / kMpwSlotBytes;
  const auto* bytes = static_cast<const unsigned char*>(platform::mem_lock(block));
  if (bytes == nullptr) return 0;
  double count;
  std::memcpy(&count, bytes + 8 * kHeaderCountValue, sizeof count);
  // The count must fit the block: a larger claim would read past its end.
  const bool count_fits = count >= 1.0 && count <= static_cast<double>(held) && held <= static_cast<std::size_t>(kMaxCapacity);
  // Sized by what the block can hold, plus 100 spare slots: start 10 and held 50 need 160.
  const long long needed = start + static_cast<long long>(held) + 100;
  const bool room = count_fits && (ctx->max >= needed || (needed <= kMaxCapacity && resize_store(ctx, static_cast<int>(needed)) == 1));
  if (!room) {
    platform::mem_unlock(block);
    return 0;
  }
  const int n = static_cast<int>(count);
  std::memcpy(header_bytes(ctx), bytes, kHeaderBytes);
  const std::size_t column_bytes = sizeof(std::int32_t) * static_cast<std::size_t>(n);
  for (int c = 0; c < 7; ++c)
    std::memcpy((ctx->*kColumns[c]) + start, bytes + kHeaderBytes + c * column_bytes, column_bytes);
  // Ends the figure even if the pasted slots bring no marker; the spare slots guarantee that this
  // index exists.
  ctx->c1[start + n] = kEndMarker;
  platform::mem_unlock(block);
  header_to_context(ctx);
  return 1;
}
