/*
 * Presents a 24-bit DIB from a memory block in a window, after checking a copy of its header
 * against the block's real size; the block is unlocked afterwards and remains the caller's to
 * free.
 */
#include "xview/view/window_picture.h"

#include <cstring>

#include "common/draw/dib_blocks.h"
#include "platform/dib.h"
#include "platform/gl/device_context.h"

bool show_dib_in_window(platform::gl::WindowTarget* window, platform::MemHandle dib, int x, int y) {
  if (window == nullptr || dib == nullptr) return false;
  const std::size_t size = platform::mem_size(dib);
  const void* data = platform::mem_lock(dib);
  if (data == nullptr) return false;
  platform::DibHeader header;
  bool usable = size >= sizeof header;
  // The size test comes first so that memcpy never reads past a block smaller than the header.
  if (usable) {
    std::memcpy(&header, data, sizeof header);
    usable = header.size == sizeof header && header.bit_count == 24 && header.width > 0 && header.height > 0 &&
             size >= sizeof header + platform::dib_stride(header.width, 24) * static_cast<std::size_t>(header.height);
  }
  if (usable) window->present(dib_bits(data), header.width, header.height, x, y);
  platform::mem_unlock(dib);
  return usable;
}
