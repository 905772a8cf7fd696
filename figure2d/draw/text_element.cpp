/*
 * Draws one stored text as font characters, stroke characters or a hatched box. The parameters
 * read from the store are scaled and turned in a local TextShape, the box corners are taken
 * through the view for a visibility test, and only then are characters and font fetched. Size
 * limits, switches and the drawing mode choose the form, and a stroke font without data falls back
 * to the hatch. The pen selected before drawing is exchanged for the old one afterwards.
 */
#include "figure2d/draw/text_element.h"

#include <cstdint>

#include "figure2d/core/figure_store.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/element_drawers.h"
#include "figure2d/draw/link_lines.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/draw/shape_rules.h"
#include "figure2d/text/text_box.h"
#include "figure2d/draw/text_drawing.h"
#include "figure2d/text/text_layout.h"

namespace {

constexpr int kFontWindows = 0, kFontAnkStroke = 1, kFontKanjiStroke = 2;
constexpr int kBoxDrawCharacters = 1, kBoxDrawFrame = 2;
constexpr int kMarkColor = 7;

// Largest device size of a Windows-font text by output device.
double windows_font_limit(const FigureContext* ctx) {
  if (ctx->print_device == kDevicePrinter) return 200000.0;
  if (ctx->print_device == kDeviceMetafile) return ctx->disp_moji_max_size * 10.0;
  return ctx->disp_moji_max_size;
}

// Parameters after the view transform together with the font found for the slot; later steps use
// these, not the stored sizes.
struct TextShape {
  TextParams p;
  int font_kind = 0, res = 0;
  const char* face = nullptr;
};

// Sizes are compared in device units, h * disp_bscale. A height of 3 at scale 2 gives 6 and
// becomes a box under a limit of 8.
bool drawn_as_box(const FigureContext* ctx, const TextShape& t) {
  const double scale = ctx->disp_bscale;
  if ((t.p.kind == kKindAnk && ctx->draw_ank_mode == 0) || (t.p.kind == kKindKanji && ctx->draw_kanji_mode == 0))
    return true;
  if (t.p.h * scale < ctx->disp_font_box_limit) return true;
  // Face-table fonts also have an upper limit for both sizes, while stroke fonts have none but
  // need a minimum width too.
  if (t.font_kind == kFontWindows) return t.p.h * scale > windows_font_limit(ctx) || t.p.w * scale > windows_font_limit(ctx);
  return t.p.w * scale < ctx->disp_font_box_limit;
}

void draw_windows_text(FigureContext* ctx, platform::Dc* dc, int slot, const TextShape& t, const char* text,
                       ColorRef color) {
  // The unslanted box is needed because the slant is passed on to the font itself; its corner P1
  // is the anchor.
  double upright[8];
  text_box_on_view(ctx, slot, upright, 0);
  const FontSlots& slots = t.p.kind == kKindKanji ? ctx->kanji : ctx->ank;
  const int font_slot = font_slot_of(t.p.color);
  WindowsFontText w{};
  w.anchor_x = upright[2];
  w.anchor_y = upright[3];
  w.font_height = xtob_fn_mcl(ctx, t.p.h);
  w.char_width = xtob_fn_mcl(ctx, t.p.w);
  w.spacing = xtob_fn_mcl(ctx, t.p.s);
  w.angle = t.p.angle;
  w.slant = t.p.slant;
  w.color = color;
  w.text = text;
  w.face = t.face;
  w.background_mode = slots.back[font_slot] == platform::kBkOpaque ? platform::kBkOpaque : platform::kBkTransparent;
  w.res = t.res;
  w.kind = t.p.kind;
  w.slot = font_slot;
  w.vertical = t.p.vertical;
  draw_windows_font_text(ctx, dc, w);
}

int draw_stroke_text(FigureContext* ctx, platform::Dc* dc, int slot, const TextShape& t, const char* text,
                     const double* corners) {
  // add_lines stays 0 from the initialisation, so strokes are only drawn and start has no effect.
  StrokeText s{};
  s.text = text;
  s.x0 = corners[0];
  s.y0 = corners[1];
  s.w = t.p.w;
  s.h = t.p.h;
  s.s = t.p.s;
  s.angle = t.p.angle;
  s.slant = t.p.slant;
  s.slot = font_slot_of(t.p.color);
  s.source = slot;
  s.start = -1;
  s.vertical = t.p.vertical;
  return t.font_kind == kFontKanjiStroke ? draw_kanji_stroke_text(ctx, dc, s) : draw_ank_stroke_text(ctx, dc, s);
}

void draw_text_origin_mark(FigureContext* ctx, platform::Dc* dc, int slot) {
  platform::GdiHandle old_pen = select_pen(ctx, dc, kMarkColor, 1, element_layer(ctx, slot), 0, nullptr);
  double x = 0, y = 0;
  view_transform(ctx, ctx->c4[slot], ctx->c5[slot], &x, &y);
  draw_origin_mark(ctx, dc, xtob_fn_mcx(ctx, x), xtob_fn_mcy(ctx, y), ctx->text_orgin_disp_size);
  if (old_pen != nullptr) dc->select_object(old_pen);
}

}  // namespace

void draw_text_element(FigureContext* ctx, platform::Dc* dc, int slot) {
  TextShape t;
  if (!read_text_params(ctx, slot, &t.p)) return;
  int alignment = t.p.code;
  transform_text_shape(ctx, &t.p.w, &t.p.h, &t.p.s, &t.p.angle, &alignment);
  double corners[8];
  text_box_on_view(ctx, slot, corners, 1);
  const double xs[4] = {corners[0], corners[2], corners[4], corners[6]};
  const double ys[4] = {corners[1], corners[3], corners[5], corners[7]};
  if (quad_may_be_visible(xs, ys, ctx->dwxmin, ctx->dwymin, ctx->dwxmax, ctx->dwymax) == 0) return;
  char text[kTextLimit * 2];
  xtob_getchar(ctx, slot, text, sizeof text);
  font_slot_info(ctx, slot, &t.font_kind, &t.res, &t.face);
  const bool box = drawn_as_box(ctx, t);
  // select_pen also reports the colour, which font text needs because it is drawn without a pen.
  unsigned color = 0;
  platform::GdiHandle old_pen = select_pen(ctx, dc, t.p.color, t.p.style, t.p.layer, ctx->real_draw != 0 ? 1 : 0,
                                           &color);
  const auto hatch = [&] { draw_text_box_hatch(ctx, dc, corners, slot, t.p.count); };
  if (box) {
    hatch();
  } else if (t.font_kind == kFontKanjiStroke) {
    if ((ctx->box_kanji & kBoxDrawFrame) != 0) hatch();
    // A font without data falls back to the hatch, but not when the frame bit has already drawn
    // it: with box_kanji 3 a second pass would undo the first in XOR drawing.
    if ((ctx->box_kanji & kBoxDrawCharacters) != 0 && draw_stroke_text(ctx, dc, slot, t, text, corners) == 0 &&
        (ctx->box_kanji & kBoxDrawFrame) == 0)
      hatch();
  } else if (t.font_kind == kFontAnkStroke) {
    if (draw_stroke_text(ctx, dc, slot, t, text, corners) == 0) hatch();
  } else if (ctx->disp_mode == platform::kRopBlack) {  // erasing: in the background colour
    draw_windows_text(ctx, dc, slot, t, text, ctx->back_color);
  } else if (ctx->disp_mode == platform::kRopXorPen) {
    // XOR figures vanish when drawn again, which text output does not do, so the hatch stands in.
    hatch();
  } else {
    if ((ctx->box_kanji & kBoxDrawFrame) != 0) hatch();
    if ((ctx->box_kanji & kBoxDrawCharacters) != 0) draw_windows_text(ctx, dc, slot, t, text, color);
  }
  if (old_pen != nullptr) dc->select_object(old_pen);
  // The mark selects its own pen, so it comes after the text's pen is put back. Texts rejected by
  // the visibility test get none.
  if (ctx->text_orgin_disp_sw == 1) draw_text_origin_mark(ctx, dc, slot);
}
