/*
 * Reads and writes the store's six character columns and the link data packed into the upper
 * halves of c3 and c7. Text characters sit one to a column, beginning two slots after the head,
 * while raw byte strings sit two bytes to a column. The link functions choose by element kind: a
 * line has only a link number, a text also has an attribute word in the slot after its head.
 */
#include "figure2d/core/text_characters.h"

#include <cstdint>
#include <cstring>

#include "figure2d/core/figure_store.h"
#include "figure2d/core/width_forms.h"

namespace {

int kind_at(const FigureContext* ctx, int slot) { return slot_in_store(ctx, slot) ? code_kind(slot_code(ctx, slot)) : 0; }
bool is_text(int kind) { return kind == kKindAnk || kind == kKindKanji; }
// The six character columns of a slot, in order.
std::int32_t* char_column(FigureContext* ctx, int slot, int index) { return &(ctx->*kColumns[index + 1])[slot]; }
bool is_continuation(const FigureContext* ctx, int slot) {
  return slot >= 0 && slot < ctx->mat && slot_code(ctx, slot) == kContinuationCode;
}

}  // namespace

int xtob_getchar(FigureContext* ctx, int slot, char* buffer, int size) {
  if (buffer == nullptr || size < 1) return 0;
  buffer[0] = '\0';
  const int kind = kind_at(ctx, slot);
  if (!is_text(kind)) return 0;
  // Only the low half of the head's c6 is the character count.
  const int count = ctx->c6[slot] & 0xFFFF;
  int length = 0;
  // Every character column visited is normalised; characters after the
  // string's end (a zero character, or a full buffer) are not appended.
  bool ended = false;
  for (int k = 0; k < count; ++k) {
    // Six characters fill a slot, so character k = 7 lies in slot + 3, column 1.
    const int row = slot + 2 + k / 6;
    // The first row that is not a continuation slot ends the walk, even when the count asks for
    // more.
    if (!is_continuation(ctx, row)) break;
    std::int32_t& column = *char_column(ctx, row, k % 6);
    if (kind == kKindKanji) {
      column &= 0xFFFF;
      const unsigned v = static_cast<unsigned>(column);
      if (v == 0 || ended) continue;
      // A code outside the JIS grid is kept as it is; JIS 0x2422 becomes 0x82A0.
      const unsigned code = jis_to_sjis(v) != 0 ? jis_to_sjis(v) : v;
      // Both bytes must fit before the NUL: with size 4 the first kanji fits, and a second ends
      // the string.
      if ((code >> 8) == 0 || length + 2 > size - 1) {
        ended = true;
        continue;
      }
      buffer[length++] = static_cast<char>(code >> 8);
      buffer[length++] = static_cast<char>(code & 0xFF);
    } else {
      column &= 0xFF;
      if (ended) continue;
      if (column == 0 || length + 1 > size - 1) {
        ended = true;
        continue;
      }
      buffer[length++] = static_cast<char>(column);
    }
  }
  buffer[length] = '\0';
  return length;
}

// The first byte of each pair goes into the low half: "ABC" gives 0x4241 and then 0x0043, whose
// zero high byte is the NUL. Eleven bytes and their NUL fill one slot; twelve bytes need a second.
int xtob_set_char_dat(FigureContext* ctx, int slot, const char* bytes) {
  if (bytes == nullptr || slot < 0) return 0;
  int j = slot;
  for (; j < ctx->mat; ++j) {
    ctx->c1[j] = kContinuation;
    for (int col = 0; col < 6; ++col) {
      std::int32_t& column = *char_column(ctx, j, col);
      const unsigned char first = static_cast<unsigned char>(*bytes++);
      column = first;
      // Columns after the NUL keep their old contents, which xtob_get_char_dat does not reach.
      if (first == 0) return j - slot + 1;
      const unsigned char second = static_cast<unsigned char>(*bytes++);
      column |= second << 8;
      if (second == 0) return j - slot + 1;
    }
  }
  return j - slot;
}

int xtob_get_char_dat(FigureContext* ctx, int slot, char* buffer, int size) {
  if (buffer == nullptr || size < 1) return 0;
  int length = 0;
  buffer[0] = '\0';
  for (int j = slot; is_continuation(ctx, j); ++j) {
    for (int col = 0; col < 6; ++col) {
      std::int32_t& column = *char_column(ctx, j, col);
      // Reading also changes the store: bits above the two packed bytes are cleared in each column
      // visited.
      column &= 0xFFFF;
      for (int half = 0; half < 2; ++half) {
        const char byte = static_cast<char>((column >> (8 * half)) & 0xFF);
        // One byte is kept for the NUL. The cut is counted in bytes, without regard to double-byte
        // characters.
        if (byte == '\0' || length + 1 > size - 1) {
          buffer[length] = '\0';
          return length;
        }
        buffer[length++] = byte;
      }
    }
  }
  buffer[length] = '\0';
  return length;
}

namespace {
// The unsigned cast keeps a link number of 0x8000 or more from coming out negative.
int link_number(const FigureContext* ctx, int slot) { return static_cast<int>(static_cast<std::uint32_t>(ctx->c3[slot]) >> 16); }
void put_link_number(FigureContext* ctx, int slot, int link) {
  // The low half of c3 must survive, so only the upper half is replaced.
  ctx->c3[slot] = (ctx->c3[slot] & 0xFFFF) | static_cast<std::int32_t>(static_cast<std::uint32_t>(link & 0xFFFF) << 16);
}
unsigned attribute_word(const FigureContext* ctx, int slot) { return static_cast<std::uint32_t>(ctx->c7[slot + 1]) >> 16; }
void put_attribute_word(FigureContext* ctx, int slot, unsigned word) {
  ctx->c7[slot + 1] = (ctx->c7[slot + 1] & 0xFFFF) | static_cast<std::int32_t>((word & 0xFFFF) << 16);
}
void put(int* out, int value) {
  if (out != nullptr) *out = value;
}
}  // namespace

// For a line only link is written; the caller's other variables keep their values.
int xtob_get_link_attribute(FigureContext* ctx, int slot, int* link, int* rounding, int* dgdisp, int* delzero,
                            int* mode, int* unit, int* nodec) {
  const int kind = kind_at(ctx, slot);
  if (kind == kKindLine) {
    put(link, link_number(ctx, slot));
    return 1;
  }
  if (!is_text(kind)) return 0;
  const unsigned e = attribute_word(ctx, slot);
  put(link, link_number(ctx, slot));
  put(rounding, e & 1);
  put(dgdisp, (e >> 1) & 1);
  put(delzero, (e >> 2) & 1);
  put(mode, (e >> 3) & 3);
  put(unit, (e >> 5) & 7);
  // The shift keeps the sign, so an attribute word of 0xFF00 gives nodec -1.
  put(nodec, static_cast<std::int16_t>(e) >> 8);
  return 1;
}

// Negative arguments keep the current values, which are read first and then packed again with the
// new ones.
int xtob_set_link_attribute(FigureContext* ctx, int slot, int link, int rounding, int dgdisp, int delzero, int mode,
                            int unit, int nodec) {
  const int kind = kind_at(ctx, slot);
  if (kind == kKindLine) {
    if (link >= 0) put_link_number(ctx, slot, link);
    return 1;
  }
  if (!is_text(kind)) return 0;
  // Link 0 on a text clears the whole attribute word too, whatever the other arguments say.
  if (link == 0) {
    put_link_number(ctx, slot, 0);
    put_attribute_word(ctx, slot, 0);
    return 1;
  }
  int cur_link, cur_round, cur_dg, cur_del, cur_mode, cur_unit, cur_nodec;
  xtob_get_link_attribute(ctx, slot, &cur_link, &cur_round, &cur_dg, &cur_del, &cur_mode, &cur_unit, &cur_nodec);
  if (link > 0) cur_link = link;
  if (rounding >= 0) cur_round = rounding;
  if (dgdisp >= 0) cur_dg = dgdisp;
  if (delzero >= 0) cur_del = delzero;
  if (mode >= 0) cur_mode = mode;
  if (unit >= 0) cur_unit = unit;
  // Here -1 means keep; a nodec of -1 is stored by passing 255, which reads back as -1.
  if (static_cast<unsigned>(nodec) <= 255u) cur_nodec = nodec;
  // Rounding 1, dgdisp 0, delzero 1, mode 2, unit 3 and nodec 2 pack to 0x275.
  const unsigned word = (cur_round & 1) | ((cur_dg << 1) & 2) | ((cur_del << 2) & 4) | ((cur_mode << 3) & 0x18) |
                        ((cur_unit << 5) & 0xE0) | (static_cast<unsigned>(cur_nodec) << 8);
  put_attribute_word(ctx, slot, word);
  put_link_number(ctx, slot, cur_link);
  return 1;
}

void copy_link(FigureContext* source, int source_slot, FigureContext* target, int target_slot) {
  if (!slot_in_store(source, source_slot) || !slot_in_store(target, target_slot)) return;
  put_link_number(target, target_slot, link_number(source, source_slot));
  // The attribute word is copied only from a text, since a line's link data is its number alone.
  if (is_text(kind_at(source, source_slot)) && source_slot + 1 <= source->mat && target_slot + 1 <= target->mat)
    put_attribute_word(target, target_slot, attribute_word(source, source_slot));
}
