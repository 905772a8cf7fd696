/*
 * Stores text as elements spread over consecutive slots of the context's parallel columns and
 * reads the parameters back. The first slot holds codes, position and character count, the second
 * sizes, angles and anchor code, and the following ones up to six characters each. place_text
 * chooses the character kind and the slots, then write_text_element fills them. xtob_moji_change
 * makes the old element's attributes active, places the new text through the same path and
 * restores the attributes at its end.
 */
#include "figure2d/text/text_layout.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/width_forms.h"
#include "figure2d/text/font_measure.h"

namespace {

constexpr int kCharsPerSlot = 6;

// Rounds and saturates, so 45.5 becomes 45500000; the negated comparison also sends NaN to
// INT32_MIN.
std::int32_t millionths(double degrees) {
  const double v = std::trunc(degrees * 1000000.0 + 0.5);
  if (!(v >= -2147483648.0)) return INT32_MIN;
  if (v > 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}

std::int32_t stored_size(double v) { return round_int(v < 0.5 ? 0.5 : v); }

std::int32_t* char_column(FigureContext* ctx, int row, int k) { return &(ctx->*kColumns[k + 1])[row]; }

}  // namespace

// Keeps a lean within 80 degrees to either side, with 280 standing for -80: 100 becomes 80 and 200
// becomes 280.
double clamp_slant(double slant) {
  double t = normalize_degrees(slant);
  if (t >= 80 && t < 180) t = 80;
  if (t >= 180 && t < 280) t = 280;
  return t;
}

// Colours outside the table share slot 5, among them the -1 that read_text_params makes of a
// stored 255.
int font_slot_of(int color) { return color >= 0 && color < kColors ? color : 5; }

bool read_text_params(const FigureContext* ctx, int index, TextParams* out) {
  // The parameters span two slots, so index + 1 is bounded as well.
  if (index < 0 || index + 1 > ctx->mat) return false;
  const int code = slot_code(ctx, index);
  const int kind = code_kind(code);
  if (kind != kKindAnk && kind != kKindKanji) return false;
  const int second = index + 1;
  out->kind = kind;
  out->layer = code_layer(code);
  out->group = ctx->c2[index] & 0xFFFF;
  out->color = static_cast<std::int8_t>((ctx->c3[index] >> 8) & 0xFF);
  out->style = ctx->c3[index] & 0xFF;
  out->x = ctx->c4[index];
  out->y = ctx->c5[index];
  out->count = ctx->c6[index] & 0xFFFF;
  out->w = ctx->c2[second];
  out->h = ctx->c3[second];
  out->s = ctx->c4[second];
  out->angle = ctx->c5[second] / 1000000.0;
  out->slant = ctx->c6[second] / 1000000.0;
  // Undoes the packing of write_text_element: 261 is 256 + 5, vertical with code 5.
  out->code = ctx->c7[second] & 0xF;
  out->vertical = (ctx->c7[second] >> 8) & 1;
  return true;
}

int font_slot_info(const FigureContext* ctx, int index, int* font_kind, int* res, const char** face) {
  TextParams p;
  if (!read_text_params(ctx, index, &p)) return 0;
  const FontSlots& slots = p.kind == kKindKanji ? ctx->kanji : ctx->ank;
  const int slot = font_slot_of(p.color);
  if (font_kind != nullptr) *font_kind = slots.kind[slot];
  if (res != nullptr) *res = slots.res[slot];
  if (face != nullptr) *face = slots.face[slot];
  return 1;
}

int write_text_element(FigureContext* ctx, int slot, int kind, int layer, int group, int color, int style, double x,
                       double y, double w, double h, double s, double angle, double slant, int code, const char* text,
                       int vertical) {
  angle = normalize_degrees(angle);
  slant = clamp_slant(slant);
  if (slot < 0 || text == nullptr || text[0] == '\0') return 0;
  int bytes = static_cast<int>(std::strlen(text));
  if (kind == kKindKanji) bytes &= ~1;
  if (bytes == 0) return 0;
  const int step = kind == kKindKanji ? 2 : 1;
  const int n = bytes / step;
  // r is the index of the last character slot: 13 characters give 2, so they fill slot + 2 to slot
  // + 4.
  const int r = (n - 1) / kCharsPerSlot;
  // The refusals come before the first write, so a 0 leaves the slots unchanged. The last slot
  // written is slot + r + 2; this bound demands spare room behind it.
  if (ctx->mat < slot + r + 13) return 0;
  // Negated so that NaN fails the test too.
  if (!(x >= -2147483648.0 && x <= 2147483647.0 && y >= -2147483648.0 && y <= 2147483647.0)) return 0;
  if (!(w <= 2147483647.0 && h <= 2147483647.0)) return 0;
  ctx->c1[slot] = (kind & 0xFF) << 8 | (layer & 0xFF);
  ctx->c2[slot] = group & 0xFFFF;
  ctx->c3[slot] = (color & 0xFF) << 8 | (style & 0xFF);
  ctx->c4[slot] = round_int(x);
  ctx->c5[slot] = round_int(y);
  ctx->c6[slot] = n;
  ctx->c7[slot] = 0;
  const int second = slot + 1;
  ctx->c1[second] = kContinuation;
  ctx->c2[second] = stored_size(w);
  ctx->c3[second] = stored_size(h);
  ctx->c4[second] = round_int(s);
  ctx->c5[second] = millionths(angle);
  ctx->c6[second] = millionths(slant);
  ctx->c7[second] = vertical * 256 + code;
  for (int k = 0; k < n; ++k) {
    const int row = slot + 2 + k / kCharsPerSlot;
    if (k % kCharsPerSlot == 0) {
      // Clearing the slot at its first character leaves zeros behind the end of the text.
      for (auto column : kColumns) (ctx->*column)[row] = 0;
      ctx->c1[row] = kContinuation;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(text) + k * step;
    unsigned value = b[0];
    if (kind == kKindKanji) {
      const unsigned sjis = b[0] << 8 | b[1];
      // A zero from the conversion leaves the Shift-JIS value in place.
      value = sjis_to_jis(sjis) != 0 ? sjis_to_jis(sjis) : sjis;
    }
    *char_column(ctx, row, k % kCharsPerSlot) = static_cast<std::int32_t>(value);
  }
  return 1;
}

int place_text(FigureContext* ctx, int start, const char* text, double x, double y, double w, double h, double s,
               double angle, double slant, double code, int vertical) {
  if (text == nullptr || text[0] == '\0' || std::strlen(text) >= kTextLimit) return -1;
  char converted[kTextLimit * 2 + 2];
  int kind = kKindAnk;
  int bytes;
  if (!sjis_has_double_byte(text)) {
    bytes = static_cast<int>(std::strlen(text));
    std::memcpy(converted, text, bytes + 1);
  } else {
    // An element holds one character kind, so a single double-byte character turns the whole text
    // into double-byte form.
    kind = kKindKanji;
    bytes = to_full_width(text, converted, sizeof converted) & ~1;
    converted[bytes] = '\0';
  }
  if (bytes == 0 || bytes >= kTextLimit) return -1;
  const int n = kind == kKindKanji ? bytes / 2 : bytes;
  // m counts character slots: 13 characters need 3, and with the two parameter slots the element
  // takes 5.
  const int m = (n - 1) / kCharsPerSlot + 1;
  if (m >= kTextSlotsLimit) return -1;
  int slot = start;
  if (start < 1) {
    // A start of 1 or more is the slot itself; zero or a negative one has m + 2 slots reserved.
    slot = xtob_yoyaku(ctx, -std::abs(start), m + 2);
    if (slot < 0) return -1;
  }
  if (slot > ctx->mat) return -1;
  if (slot_code(ctx, slot) == kEndCode) {
    if (slot + m + 2 > ctx->mat) return -1;
    // The text is about to overwrite the end mark, so a new one goes right behind its m + 2 slots.
    ctx->c1[slot + m + 2] = kEndMarker;
  }
  if (!write_text_element(ctx, slot, kind, ctx->active_layer, ctx->active_group, ctx->active_color,
                          ctx->active_style, x, y, w, h, s, angle, slant, static_cast<int>(code), converted,
                          vertical))
    return -1;
  return slot;
}

int xtob_moji_set(FigureContext* ctx, int start, const char* text, double x, double y, double flags, double w,
                  double h, double s, double angle, double slant) {
  // Same packing as the stored word: 261 is code 5 with vertical 1.
  const int bits = static_cast<int>(std::trunc(flags));
  return place_text(ctx, start, text, x, y, w, h, s, normalize_degrees(angle), clamp_slant(slant), bits & 0xF,
                    (bits >> 8) & 1);
}

namespace {

// The raw words are kept beside the parameters because TextParams carries just part of their bits.
struct KeptText {
  TextParams params;
  std::int32_t c3_word, c7_word;
};

int place_kept(FigureContext* ctx, int start, const char* text, const KeptText& kept) {
  const TextParams& p = kept.params;
  // Layer, group, colour and style come from the active attributes, so the caller must have set
  // them to the old element's.
  const int slot = place_text(ctx, start, text, p.x, p.y, p.w, p.h, p.s, p.angle, p.slant, p.code, p.vertical);
  if (slot >= 0) {
    ctx->c3[slot] = kept.c3_word;
    ctx->c7[slot + 1] = kept.c7_word;
  }
  return slot;
}

// Places the text at index itself, opening slots when it needs more than
// the old element's d.
int replace_in_place(FigureContext* ctx, int index, int trial, int d, const char* text, const KeptText& kept) {
  // The trial is measured before it is deleted, since its size decides how many slots to open:
  // with d = 4 and e = 6, two.
  const int e = element_slots(ctx, trial);
  xtob_delete_primitive(ctx, trial);
  xtob_delete_primitive(ctx, index);
  if (e > d && !insert_space_to_end(ctx, index, e - d)) return -1;
  return place_kept(ctx, index, text, kept);
}

}  // namespace

int xtob_moji_change(FigureContext* ctx, int index, const char* text, int mode) {
  KeptText kept;
  if (index < 0 || text == nullptr || !read_text_params(ctx, index, &kept.params)) return -1;
  if (text[0] == '\0') {
    xtob_delete_primitive(ctx, index);
    return -1;
  }
  if (mode > 3) return -1;
  const int d = element_slots(ctx, index);
  kept.c3_word = ctx->c3[index];
  kept.c7_word = ctx->c7[index + 1];
  // No path returns between here and the restoring lines at the end; a new early return would
  // leave the old element's attributes active.
  const ActiveSet saved{ctx->active_layer, ctx->active_group, ctx->active_color, ctx->active_style};
  ctx->saved_active = saved;
  const TextParams& p = kept.params;
  ctx->active_layer = p.layer;
  ctx->active_group = p.group;
  ctx->active_color = p.color & 0xFF;
  ctx->active_style = p.style;
  int result = -1;
  if (mode == 0) {
    // A trial elsewhere comes first: if it fails the old element is still there, and if it
    // succeeds it shows how many slots the text needs.
    const int trial = place_kept(ctx, -index, text, kept);
    result = trial < 0 ? trial : replace_in_place(ctx, index, trial, d, text, kept);
  } else if (mode == 1 || mode < 0) {
    result = place_kept(ctx, mode == 1 ? -index : mode, text, kept);
    // The old element is deleted after the new one stands, so a failure keeps it.
    if (result >= 0) xtob_delete_primitive(ctx, index);
  } else if (mode == 2) {
    result = place_kept(ctx, -index, text, kept);
    if (result >= 0) {
      // A shorter element moves back to index; one of equal or larger size stays where it was
      // placed.
      if (element_slots(ctx, result) < d)
        result = replace_in_place(ctx, index, result, d, text, kept);
      else
        xtob_delete_primitive(ctx, index);
    }
  } else {
    // Places the text at the slot find_end reports; a negative one gives -1 and keeps the old
    // element.
    const int end = find_end(ctx, index);
    result = end < 0 ? -1 : place_kept(ctx, end, text, kept);
    if (result >= 0) xtob_delete_primitive(ctx, index);
  }
  ctx->active_layer = saved.layer;
  ctx->active_group = saved.group;
  ctx->active_color = saved.color;
  ctx->active_style = saved.style;
  return result;
}
