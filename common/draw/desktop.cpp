/*
 * Copies text to the clipboard through a shared memory block and does small coordinate work for
 * window code. The clipboard route fills its block before it opens the clipboard, so a failed
 * allocation leaves the old contents alone. The other functions are independent of it and of each
 * other.
 */
#include "common/draw/desktop.h"

#include <cstring>

#include "platform/clipboard/clipboard.h"
#include "platform/dc/screens.h"
#include "platform/memory_blocks.h"

int clipboard_put_text(const char* text, int keep) {
  if (text == nullptr || text[0] == '\0') return 0;
  const std::size_t length = std::strlen(text);
  // The 16 extra zeroed bytes supply the terminator that the copy below leaves out.
  platform::MemHandle block =
      platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit | platform::kMemShare, length + 16);
  if (block == nullptr) return 0;
  std::memcpy(platform::mem_lock(block), text, length);
  platform::mem_unlock(block);
  if (!platform::clipboard_open()) {
    platform::mem_free(block);
    return 0;
  }
  if (!keep) platform::clipboard_empty();
  const bool set = platform::clipboard_set_data(platform::kClipText, block);
  platform::clipboard_close();
  // The block belongs to the clipboard once it is accepted, so a refusal must free it and success
  // must not.
  if (!set) {
    platform::mem_free(block);
    return 0;
  }
  return 1;
}

void monitor_work_area(platform::DcPoint point, platform::DcRect* out) {
  if (out != nullptr) *out = platform::monitor_work_area_near(point);
}

void lparam_to_point(std::intptr_t lparam, platform::DcPoint* out) {
  if (out == nullptr) return;
  const auto bits = static_cast<std::uint32_t>(lparam);
  // The 16-bit cast restores the sign: low bits 0xFFF6 give x = -10.
  out->x = static_cast<std::int16_t>(bits & 0xFFFF);
  out->y = static_cast<std::int16_t>((bits >> 16) & 0xFFFF);
}

platform::DcRect* rect_screen_to_client(platform::DcPoint client_origin, platform::DcRect* rect) {
  if (rect == nullptr) return rect;
  rect->left -= client_origin.x;
  rect->right -= client_origin.x;
  rect->top -= client_origin.y;
  rect->bottom -= client_origin.y;
  return rect;
}
