/*
 * Settings reached through words: layer visibility and locks, pens, font faces, display scale and
 * pen width. Font faces are stored as text in two sets, kanji and ank, and the kind and
 * stroke-font link of each slot are derived from that text. Whoever changes a face or the linked
 * font block therefore has to run derive_font_kinds afterwards, as the setters here do. Saved
 * layer visibility lives in a small stack inside the context.
 */
#include "figure2d/settings/named_commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/settings/open_file_name.h"
#include "figure2d/text/stroke_fonts.h"
#include "figure2d/text/text_layout.h"

namespace {

bool contains_any(std::string_view face, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts)
    if (face.find(part) != std::string_view::npos) return true;
  return false;
}

// The extension may stand anywhere in the face, and only the spellings listed count, so ".Fnt"
// gives kWindowsFont. The kanji list is tried first and wins if a face contains both sorts.
int face_kind(const char* face) {
  const std::string_view f(face);
  if (contains_any(f, {".FNT", ".fnt", ".IDX", ".idx"})) return kKanjiStrokeFont;
  if (contains_any(f, {".ANK", ".ank", ".BIN", ".bin"})) return kAnkStrokeFont;
  return kWindowsFont;
}

// With matches at 1 and 4, last picks 4, otherwise 1. The count is capped at the size of the list,
// and empty entries are passed over.
StrokeFontRecord* matching_record(StrokeFontRecord* const* list, int count, const char* face, bool last) {
  StrokeFontRecord* found = nullptr;
  for (int i = 0; i < std::min(count, kStrokeFontsPerKind); ++i) {
    if (list[i] == nullptr || !ascii_iequals(list[i]->file_name, face)) continue;
    found = list[i];
    if (!last) break;
  }
  return found;
}

// Only the start of the word counts, in either case, so "TextFont" selects the kanji set. Other
// words give null, which callers must check.
FontSlots* slots_of_word(FigureContext* ctx, const char* word) {
  if (word == nullptr) return nullptr;
  if (ascii_istarts_with(word, "text") || ascii_istarts_with(word, "kanji")) return &ctx->kanji;
  if (ascii_istarts_with(word, "ank")) return &ctx->ank;
  return nullptr;
}

bool valid_slot(int slot) { return slot >= 0 && slot < kColors; }

// A null face clears the slot to an empty string.
void set_face(FontSlots& slots, int slot, const char* face) {
  copy_sjis_bounded(slots.face[slot], sizeof slots.face[slot], face != nullptr ? face : "");
}

// At most kFaceBytes with the terminator, even from a face that a caller
// filled to the last byte through the locked handle.
void get_face(const FontSlots& slots, int slot, char* buffer) {
  const char* face = slots.face[slot];
  copy_sjis_bounded(buffer, kFaceBytes, std::string_view(face, strnlen(face, sizeof slots.face[slot])));
}

}  // namespace

// Links are cleared first so that none survives from an earlier face or block. A slot gets a link
// only when its kind belongs to its own set; a stroke font not found in the block keeps its kind
// with a null link.
void derive_font_kinds(FigureContext* ctx) {
  const auto* block = static_cast<const StrokeFontBlock*>(ctx->linked_font);
  for (int i = 0; i < kColors; ++i) {
    ctx->ank.link[i] = nullptr;
    ctx->ank.kind[i] = face_kind(ctx->ank.face[i]);
    if (ctx->ank.kind[i] == kAnkStrokeFont && block != nullptr)
      ctx->ank.link[i] = matching_record(block->ank, block->ank_count, ctx->ank.face[i], true);
    ctx->kanji.link[i] = nullptr;
    ctx->kanji.kind[i] = face_kind(ctx->kanji.face[i]);
    if (ctx->kanji.kind[i] == kKanjiStrokeFont && block != nullptr)
      ctx->kanji.link[i] = matching_record(block->kanji, block->kanji_count, ctx->kanji.face[i], false);
  }
}

// The depth is the index of the top level, -1 when empty: the first push fills level 0 and returns
// 0. A full stack or a level without memory saves nothing and returns the old depth.
int push_layer_visibility(FigureContext* ctx) {
  if (ctx->layer_stack_depth + 1 >= kLayerStackDepth) return ctx->layer_stack_depth;
  int* copy = ctx->layer_stack[ctx->layer_stack_depth + 1];
  if (copy == nullptr) return ctx->layer_stack_depth;
  ++ctx->layer_stack_depth;
  std::copy_n(ctx->disp_layer, kLayers, copy);
  return ctx->layer_stack_depth;
}

// Returns the depth left, so -1 comes back both from an empty stack and after taking the last
// level.
int pop_layer_visibility(FigureContext* ctx) {
  if (ctx->layer_stack_depth < 0) return -1;
  std::copy_n(ctx->layer_stack[ctx->layer_stack_depth], kLayers, ctx->disp_layer);
  return --ctx->layer_stack_depth;
}

// Words match in full, ignoring case. An unknown word gives -1, but so can PopLayer, so that value
// alone does not tell them apart.
double xtob_function(FigureContext* ctx, const char* command, double value, void* pointer) {
  if (command == nullptr) return -1.0;
  const std::string_view word(command);
  if (ascii_iequals(word, "PushLayer")) return push_layer_visibility(ctx);
  if (ascii_iequals(word, "PopLayer")) return pop_layer_visibility(ctx);
  if (ascii_iequals(word, "AllLayerOff") || ascii_iequals(word, "AllLayerOn")) {
    std::fill_n(ctx->disp_layer, kLayers, ascii_iequals(word, "AllLayerOn") ? 1 : 0);
    return 0;
  }
  if (ascii_iequals(word, "AllLockLayer")) {
    // Converting a double outside the int range is undefined, so such values, and NaN, which fails
    // both comparisons, become 0. 2.9 locks with 2.
    const double v = std::trunc(value);
    std::fill_n(ctx->lock_layer, kLayers, v >= -2147483648.0 && v <= 2147483647.0 ? static_cast<int>(v) : 0);
    return 0;
  }
  if (ascii_iequals(word, "Delete_Pen")) {
    release_pens(ctx);
    return 0;
  }
  if (ascii_iequals(word, "SetFontType")) {
    derive_font_kinds(ctx);
    return 0;
  }
  if (ascii_iequals(word, "SetFileName")) {
    xtob_set_open_file(ctx, static_cast<const char*>(pointer), nullptr, nullptr, nullptr, nullptr);
    return 0;
  }
  return -1.0;
}

int xtob_get_string(FigureContext* ctx, const char* kind, int slot, char* buffer) {
  FontSlots* slots = slots_of_word(ctx, kind);
  if (slots == nullptr || !valid_slot(slot) || buffer == nullptr) return 0;
  get_face(*slots, slot, buffer);
  return 1;
}

int xtob_set_string(FigureContext* ctx, const char* kind, int slot, const char* face) {
  FontSlots* slots = slots_of_word(ctx, kind);
  if (slots == nullptr || !valid_slot(slot)) return 0;
  set_face(*slots, slot, face);
  derive_font_kinds(ctx);
  return 1;
}

int xtob_get_font(FigureContext* ctx, int index, char* buffer) {
  TextParams p;
  if (buffer == nullptr || !read_text_params(ctx, index, &p)) return 0;
  // The element's kind picks the set and its colour picks the slot within it.
  const FontSlots& slots = p.kind == kKindAnk ? ctx->ank : ctx->kanji;
  get_face(slots, font_slot_of(p.color), buffer);
  return 1;
}

int xtob_get_text_font(FigureContext* ctx, int slot, char* buffer) {
  if (!valid_slot(slot) || buffer == nullptr) return 0;
  get_face(ctx->kanji, slot, buffer);
  return 1;
}

// Writes both sets, whereas xtob_get_text_font reads the kanji set alone.
int xtob_set_text_font(FigureContext* ctx, int slot, const char* face) {
  if (!valid_slot(slot)) return 0;
  set_face(ctx->kanji, slot, face);
  set_face(ctx->ank, slot, face);
  derive_font_kinds(ctx);
  return 1;
}

// Create stores the value prepare_device returns and Back puts it into disp_bscale, so a Create
// has to come before its Back.
int xtob_disp_bscale(FigureContext* ctx, platform::Dc* dc, const char* word) {
  if (word == nullptr) return -1;
  if (ascii_iequals(word, "Back")) {
    ctx->disp_bscale = ctx->saved_bscale;
    return 0;
  }
  if (ascii_iequals(word, "Create")) {
    ctx->saved_bscale = prepare_device(ctx, dc);
    return 0;
  }
  return -1;
}

int xtob_disp_black_pen_width(FigureContext* ctx, int color) {
  if (color < 0 || color >= kColors) color = color < 0 ? 15 : 0;  // as pens wrap colours
  const bool screen = ctx->print_device == kDeviceScreen;
  const bool other_device = ctx->print_device >= kDevicePrinter && ctx->print_device <= kDeviceKeep;
  int width = 1;
  // Switch 0 takes the width as stored. A stored 0 stays 0 on the screen but becomes -1 on the
  // other devices.
  if (ctx->pen_width_sw == 0) {
    const int w = ctx->pen_width[color];
    if (screen)
      width = w < 0 ? -1 : w;
    else if (other_device)
      width = w <= 0 ? -1 : w;
  } else if (ctx->pen_width_sw == 1) {
    const double w = ctx->pen_width_mili[color];
    // The two 25.4 factors cancel, leaving w * disp_bscale * print_scale / plot_scale: 0.5 with
    // scales 10, 1 and 1 gives 5. The result is at least 1, so a stored 0 gives 1 on the screen,
    // but 0 on the other devices.
    const double d = 25.4 / ctx->plot_scale * ctx->disp_bscale * ctx->print_scale;
    if (screen || other_device) {
      if (screen ? w < 0 : w <= 0)
        width = 0;
      else
        width = std::max(1, round_int(w / 25.4 * d));
    }
  }
  // The override replaces positive widths only, so the special results 0 and -1 still reach the
  // caller.
  if (ctx->disp_pen_width > 0 && width > 0) return ctx->disp_pen_width;
  return width;
}
