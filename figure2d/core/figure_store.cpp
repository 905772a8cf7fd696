#include "figure2d/core/figure_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "figure2d/core/engine_utils.h"

namespace {

std::size_t column_bytes(int capacity) { return static_cast<std::size_t>(capacity + kTopOffset + 1) * sizeof(std::int32_t); }

void set_capacity(FigureContext* ctx, int capacity) {
  ctx->max = capacity;
  ctx->mau = capacity + kReserveOffset;
  ctx->mat = capacity + kTopOffset;
}

// Moves the 1,001 reserve slots of every column from `from` to `to`.
void move_reserve(FigureContext* ctx, int from, int to) {
  for (auto column : kColumns)
    std::memmove(ctx->*column + to, ctx->*column + from, (kTopOffset - kReserveOffset + 1) * sizeof(std::int32_t));
}

}  // namespace

int alloc_store(FigureContext* ctx, int capacity) {
  if (capacity < 1 || capacity > kMaxCapacity) return 0;
  free_store(ctx);
  for (auto column : kColumns) {
    ctx->*column = static_cast<std::int32_t*>(renew_zeroed(nullptr, static_cast<int>(column_bytes(capacity))));
    if (ctx->*column == nullptr) {
      free_store(ctx);
      return 0;
    }
  }
  set_capacity(ctx, capacity);
  ctx->c1[0] = kEndMarker;
  ctx->end_index = 0;
  return 1;
}

void free_store(FigureContext* ctx) {
  for (auto column : kColumns) ctx->*column = static_cast<std::int32_t*>(safe_free(ctx->*column));
}

int resize_store(FigureContext* ctx, int capacity) {
  if (ctx == nullptr || ctx->c1 == nullptr || capacity < 1 || capacity > kMaxCapacity) return 0;
  const int old = ctx->max;
  if (capacity == old) return 1;
  if (capacity < old) {
    move_reserve(ctx, ctx->mau, capacity + kReserveOffset);
    // A smaller block never fails in practice; if it does the larger one
    // serves just as well.
    for (auto column : kColumns) {
      void* smaller = std::realloc(ctx->*column, column_bytes(capacity));
      if (smaller != nullptr) ctx->*column = static_cast<std::int32_t*>(smaller);
    }
  } else {
    // Columns already grown stay grown when a later one fails: every column
    // is then still at least as long as the old capacity needs.
    for (auto column : kColumns) {
      void* larger = std::realloc(ctx->*column, column_bytes(capacity));
      if (larger == nullptr) return 0;
      ctx->*column = static_cast<std::int32_t*>(larger);
    }
    const std::size_t old_bytes = column_bytes(old);
    for (auto column : kColumns)
      std::memset(reinterpret_cast<char*>(ctx->*column) + old_bytes, 0, column_bytes(capacity) - old_bytes);
    const int old_mau = ctx->mau;
    move_reserve(ctx, old_mau, capacity + kReserveOffset);
    // Clear what the reserve leaves behind, below its new place.
    const int stale_end = std::min(old_mau + (kTopOffset - kReserveOffset), capacity + kReserveOffset - 1);
    for (auto column : kColumns)
      std::memset(ctx->*column + old_mau, 0, static_cast<std::size_t>(stale_end - old_mau + 1) * sizeof(std::int32_t));
  }
  set_capacity(ctx, capacity);
  ctx->c1[capacity] = kEndMarker;
  return 1;
}

int xtob_add_mpw_mem(FigureContext* ctx, int capacity) { return resize_store(ctx, capacity); }

int extend_max(FigureContext* ctx, int slot) {
  if (slot < ctx->mau) {
    if (static_cast<long long>(ctx->max) - slot < 501) return resize_store(ctx, ctx->max + kGrowStep) ? 1 : 0;
    return 1;
  }
  return ctx->mat - slot > 500 ? 1 : 0;
}

int xtob_memory_kakuho(FigureContext* ctx, int needed) {
  if (needed > ctx->max) return ctx->max;
  if (needed + 500 > ctx->max) return resize_store(ctx, ctx->max + kGrowStep);
  return needed + 500;
}

int set_guards(FigureContext* ctx) {
  ctx->c1[ctx->max] = kEndMarker;
  ctx->c1[ctx->mat] = kEndMarker;
  return 0;
}

int find_end(FigureContext* ctx, int start) {
  set_guards(ctx);
  for (int i = start < 0 ? 0 : start; i < ctx->mat; ++i) {
    if (slot_code(ctx, i) == kEndCode) {
      ctx->end_index = i;
      return i;
    }
  }
  return -1;
}

int xtob_search_dend(FigureContext* ctx, int start) { return find_end(ctx, start); }

int find_code(FigureContext* ctx, int start, int code) {
  set_guards(ctx);
  for (int i = start < 0 ? 0 : start; i < ctx->mat; ++i) {
    const int here = slot_code(ctx, i);
    if (here == code) return i;
    if (here == kEndCode) break;
  }
  return -1;
}

int find_delimiter(FigureContext* ctx, int start, int level) {
  set_guards(ctx);
  for (int i = start < 0 ? 0 : start; i < ctx->mat; ++i) {
    const int here = slot_code(ctx, i);
    if (here == kEndCode || (here < 0 && here >= level)) return i;
  }
  return -1;
}

int slot_state(const FigureContext* ctx, int slot) {
  if (!slot_in_store(ctx, slot)) return 1;
  const int code = slot_code(ctx, slot);
  if (code > 0) return 0;
  return code == kEndCode ? -1 : 1;
}

int element_slots(const FigureContext* ctx, int slot) {
  if (!slot_in_store(ctx, slot)) return 0;
  int size = 0;
  switch (code_kind(slot_code(ctx, slot))) {
    case kKindLine: size = 1; break;
    case kKindArc: size = 2; break;
    case kKindAnk:
    case kKindKanji:
    case kKindText9: size = ((ctx->c6[slot] & 0xFFFF) - 1) / 6 + 3; break;
    case kKindFrame: size = slot + 1 <= ctx->mat ? ctx->c2[slot + 1] : 0; break;
    default: return 0;
  }
  if (size < 0) return 0;
  return size > ctx->mat - slot + 1 ? ctx->mat - slot + 1 : size;
}

int move_slots(FigureContext* ctx, int source, int target, int count) {
  if (source == target || count <= 0) return target + (count > 0 ? count : 0);
  if (source < 0 || target < 0) return target;
  const int room = ctx->mat + 1 - (source > target ? source : target);
  if (count > room) count = room;
  if (count <= 0) return target;
  for (auto column : kColumns)
    std::memmove(ctx->*column + target, ctx->*column + source, static_cast<std::size_t>(count) * sizeof(std::int32_t));
  return target + count;
}

void copy_slot_range(FigureContext* ctx, int first, int last, int target) { move_slots(ctx, first, target, last - first + 1); }

namespace {

// Opens count empty slots at slot by moving slot..last up; false when the
// move would leave the slot's area.
bool open_slots(FigureContext* ctx, int slot, int last, int count) {
  const int limit = slot < ctx->mau ? ctx->mau - 1 : ctx->mat - 1;
  if (slot < 0 || count < 0 || last < slot - 1 || last + count > limit) return false;
  move_slots(ctx, slot, slot + count, last - slot + 1);
  for (int i = slot; i < slot + count; ++i) ctx->c1[i] = 0;
  return true;
}

int insert_space(FigureContext* ctx, int slot, int last, int count) {
  if (count < 0 || count > ctx->mat || last > ctx->mat) return 0;
  if (slot < ctx->mau) {
    xtob_memory_kakuho(ctx, count + last);
  } else if (count + last + 10 > ctx->mat) {
    return 0;
  }
  return open_slots(ctx, slot, last, count) ? 1 : 0;
}

}  // namespace

int xtob_insert_space(FigureContext* ctx, int slot, int last, int count) {
  if (last < 1) last = find_end(ctx, -last);
  if (last < 0) return 0;
  return insert_space(ctx, slot, last, count);
}

int insert_space_at(FigureContext* ctx, int slot, int last, int count) {
  if (last < 0) last = find_end(ctx, 1 - last);
  if (last < 0) return 0;
  return insert_space(ctx, slot, last, count);
}

int insert_space_to_end(FigureContext* ctx, int slot, int count) {
  set_guards(ctx);
  const int end = find_end(ctx, slot);
  if (end < 0 || count < 0 || count > kMaxCapacity) return 0;
  if (slot < ctx->max && count + end + 100 > ctx->max) {
    if (!resize_store(ctx, count + end + kGrowStep + 100)) return 0;
  }
  return open_slots(ctx, slot, end, count) ? 1 : 0;
}

int xtob_delete_primitive(FigureContext* ctx, int slot) {
  const int size = element_slots(ctx, slot);
  if (size < 1) return 0;
  ctx->c1[slot] = 0;
  int i = 1;
  for (; i < size; ++i) {
    if (slot_code(ctx, slot + i) != kContinuationCode) break;
    ctx->c1[slot + i] = 0;
  }
  return i;
}

int xtob_move_primitive(FigureContext* ctx, int a, int b) {
  if (a == b) return a;
  if (!slot_in_store(ctx, a)) return a;
  if (b < 0) b = find_end(ctx, a);
  const int size = element_slots(ctx, a);
  if (size < 1 || !slot_in_store(ctx, b)) return a;
  int end;
  if (a < ctx->max) {
    end = find_end(ctx, a);
    if (end < 0 || b >= ctx->max) return a;
    if (size + end + 100 > ctx->max && !resize_store(ctx, size + end + 100)) return a;
  } else {
    if (a < ctx->mau || b < ctx->mau) return a;
    end = find_end(ctx, ctx->mau);
    if (end < 0 || size + end + 100 > ctx->mat) return a;
  }
  while (b > 0 && slot_code(ctx, b) == kContinuationCode) --b;
  if (a == b) return a;
  if (b > end || (b > a && b < a + size)) return a;
  if (slot_code(ctx, b) == kEndCode) ctx->c1[b + size] = kEndMarker;
  if (a >= b) a += size;
  move_slots(ctx, b, b + size, end - b + 1);
  move_slots(ctx, a, b, size);
  xtob_delete_primitive(ctx, a);
  return b;
}

int xtob_bridge(FigureContext* source, int first, int last, FigureContext* target, int target_slot) {
  bool found_by_code = false;
  int c = target_slot;
  if (c < 0) {
    c = find_delimiter(target, 0, c);
    found_by_code = true;
    if (c < 0) return -1;
  }
  if (!slot_in_store(source, first) || c > target->mat) return -1;
  if (last < 0) last = find_delimiter(source, first, last);
  if (last < first || last > source->mat) return -1;
  const int span = last - first;
  if (c + span + 500 > target->max && c < target->max) {
    if (!resize_store(target, c + span + 5500)) return -1;
  }
  const int offset = found_by_code ? 1 : 0;
  const int limit = c < target->mau ? target->mau - 1 : target->mat - 1;
  if (c + offset + span > limit) return -1;
  if (found_by_code) target->c1[c++] = 0;
  for (auto column : kColumns)
    std::memmove(target->*column + c, source->*column + first, static_cast<std::size_t>(span + 1) * sizeof(std::int32_t));
  return c - offset;
}

int xtob_delete_delimit_code(FigureContext* ctx, int start, int last) {
  set_guards(ctx);
  if (start < 0) start = 0;
  const int stop = last < 0 || last > ctx->mat ? ctx->mat : last;
  int cleared = 0;
  for (int i = start; i <= stop; ++i) {
    const int code = slot_code(ctx, i);
    if (last < 0 && code == kEndCode) break;
    if (code < 0 && code != kContinuationCode && code != kEndCode) {
      ctx->c1[i] = 0;
      ++cleared;
    }
  }
  return cleared;
}

int reset_filter(FigureContext* ctx) {
  ctx->search_start = 0;
  ctx->by_ura_layer = 0;
  ctx->by_lock_layer = 0;
  ctx->by_command = ctx->by_layer = ctx->by_group = ctx->by_color = ctx->by_style = -1;
  ctx->select_all = 0;
  return 1;
}

int xtob_disp_or_not(FigureContext* ctx, int slot) {
  if (!slot_in_store(ctx, slot)) return 0;
  return ctx->disp_layer[code_layer(slot_code(ctx, slot))] != 0 ? 1 : 0;
}

int passes_filter(FigureContext* ctx, int slot) {
  if (ctx->select_all == 1) return 1;
  if (!slot_in_store(ctx, slot)) return 0;
  const int code = slot_code(ctx, slot);
  const int layer = code_layer(code);
  const int kind = (code >> 8) & 0xFF;
  if (ctx->by_ura_layer == 0 && xtob_disp_or_not(ctx, slot) == 0) return 0;
  if (ctx->by_lock_layer == 1 && ctx->lock_layer[layer] == 1) return 0;
  if (ctx->by_command >= 1 && (kind < 1 || kind > 32 || !((static_cast<unsigned>(ctx->by_command) >> (kind - 1)) & 1u)))
    return 0;
  if (ctx->by_layer >= 1 && layer != ctx->by_layer) return 0;
  if (ctx->by_group >= 1 && static_cast<std::int16_t>(ctx->c2[slot] & 0xFFFF) != ctx->by_group) return 0;
  const int color = (ctx->c3[slot] >> 8) & 0xFF;
  const int style = ctx->c3[slot] & 0xFF;
  if (ctx->by_color >= 1 && color != ctx->by_color) return 0;
  if (ctx->by_style >= 1 && style != ctx->by_style) return 0;
  return 1;
}
