/*
 * Walks the element heads of a run from start and returns the slot of the first one that fits, or
 * -1. One search compares attributes, the other the beginning of each text's characters. Both end
 * the walk by returning false from the callback as soon as found is set.
 */
#include "figure2d/geometry/attribute_search.h"

#include <cstring>
#include <string_view>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/geometry/stored_shapes.h"
#include "platform/memory_blocks.h"

namespace {
constexpr int kAnyText = 56;
constexpr int kKeywordBuffer = 4096;

bool matches(int wanted, int value) { return wanted < 0 || wanted == value; }
bool is_text(int kind) { return kind == kKindAnk || kind == kKindKanji; }
}  // namespace

int xtob_search_data(FigureContext* ctx, int start, int kind, int layer, int group, int color, int style) {
  if (ctx == nullptr) return -1;
  int found = -1;
  for_each_head(ctx, start, [&](int i) {
    const int k = head_kind(ctx, i);
    // Kind 56 with group 3 and the rest -1 finds the first text of either kind in group 3.
    const bool kind_ok = kind == kAnyText ? is_text(k) : matches(kind, k);
    if (kind_ok && matches(layer, head_layer(ctx, i)) && matches(group, head_group(ctx, i)) &&
        matches(color, head_color(ctx, i)) && matches(style, head_style(ctx, i))) {
      found = i;
      return false;
    }
    return true;
  });
  return found;
}

int xtob_search_keyword(FigureContext* ctx, int start, const char* keyword) {
  if (ctx == nullptr || keyword == nullptr) return -1;
  platform::MemHandle block =
      platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit | platform::kMemShare, kKeywordBuffer);
  // Without memory the search is skipped and the result stays -1.
  char* buffer = block != nullptr ? static_cast<char*>(platform::mem_lock(block)) : nullptr;
  int found = -1;
  if (buffer != nullptr) {
    const std::string_view key(keyword);
    for_each_head(ctx, start, [&](int i) {
      if (!is_text(head_kind(ctx, i))) return true;
      const int length = xtob_getchar(ctx, i, buffer, kKeywordBuffer);
      if (!ascii_istarts_with(std::string_view(buffer, static_cast<std::size_t>(length)), key)) return true;
      found = i;
      return false;
    });
    // Unlocked before it is freed; the free below also covers a block that could not be locked.
    platform::mem_unlock(block);
  }
  if (block != nullptr) platform::mem_free(block);
  return found;
}
