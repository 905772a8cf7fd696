/*
 * Outputs a text through a font built from its size, angle and face. Two fonts are made, one
 * turned for drawing and one level for measuring. A short text in the font's own proportions goes
 * out in one call; otherwise the characters are placed one by one along the text direction. The
 * device context's state is saved before and restored after, and both fonts are deleted.
 */
#include "figure2d/draw/windows_font_text.h"

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "figure2d/core/engine_utils.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/text/font_measure.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kOneCallWidth = 1600;  // device units a whole text may span in one output

int device_range(const FigureContext* ctx) {
  if (ctx->print_device == kDevicePrinter) return 200000;
  if (ctx->print_device == kDeviceMetafile) return 80000;
  return 30000;
}

}  // namespace

platform::LogFont describe_windows_font(const FigureContext* ctx, const WindowsFontText& t) {
  const int slot = t.slot >= 0 && t.slot < kColors ? t.slot : 1;
  platform::LogFont font = default_logfont();
  const int height = static_cast<int>(t.font_height + 0.5);
  // A negative height asks for the character height, a positive one for the cell height with its
  // internal leading.
  font.height = ctx->lf_height_type == 1 ? -height : height;
  // Tenths of a degree: 45 becomes 450.
  font.escapement = round_int(t.angle * 10);
  font.weight = ctx->pen_bold[slot] == 1 ? 700 : 400;
  font.italic = t.slant >= 5 ? 1 : 0;
  const char* face = t.face != nullptr ? t.face : "";
  std::string name = face;
  if (t.vertical == 1 && face[0] != '@' && sjis_has_double_byte(face)) name = "@" + name;
  copy_sjis_bounded(font.face_name, sizeof font.face_name, name);
  if (t.res == 0) {
    const double factor = ctx->width_factors[slot][t.kind == 6 ? 1 : 0];
    // The font width is the average of single-byte characters, so a double-byte one counts half:
    // 20 with factor 1 gives 10.
    font.width = static_cast<int>(t.kind == 6 ? t.char_width * factor / 2 + 0.5 : t.char_width * factor + 0.5);
  }
  return font;
}

namespace {

bool meets_viewport(const FigureContext* ctx, double x, double y, int width, int height) {
  return x + width >= ctx->dvxmin && x <= ctx->dvxmax && y + height >= ctx->dvymin && y <= ctx->dvymax;
}

// Characters one by one, each checked against the viewport.
void output_characters(FigureContext* ctx, platform::Dc* dc, const WindowsFontText& t, platform::GdiHandle measure,
                       double x, double y) {
  const double ca = std::cos(t.angle / 180.0 * kPi), sa = std::sin(t.angle / 180.0 * kPi);
  const std::string_view text(t.text);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t step = 1;
    char glyph[3] = {'?', 0, 0};  // a byte of any other kind shows as "?"
    // A lone last byte of double-byte text is output by itself.
    if (t.kind == 6 && i + 1 < text.size()) {
      step = 2;
      glyph[0] = text[i];
      glyph[1] = text[i + 1];
    } else if (t.kind == 5 || t.kind == 6) {
      glyph[0] = text[i];
    }
    i += step;
    int w = 0, h = 0;
    text_extent(dc, glyph, measure, &w, &h);
    double px = x, py = y, move;
    if (t.res == 1) {
      move = w;
    } else {
      move = t.char_width + t.spacing;
      // Centres the glyph in its fixed cell: a cell of 20 and a glyph of 14 shift it by 3 along
      // the text.
      const double centre = (t.char_width - w) / 2;
      px += centre * ca;
      py -= centre * sa;
    }
    // Characters outside are skipped, yet the position still moves on so that later ones keep
    // their places.
    if (meets_viewport(ctx, px, py, w, h)) dc->text_out(round_int(px), round_int(py), glyph);
    x += move * ca;
    y -= move * sa;
  }
}

}  // namespace

void draw_windows_font_text(FigureContext* ctx, platform::Dc* dc, const WindowsFontText& t) {
  if (dc == nullptr || t.text == nullptr) return;
  const int ax = xtob_fn_mcx(ctx, t.anchor_x), ay = xtob_fn_mcy(ctx, t.anchor_y);
  const int range = device_range(ctx);
  // Leaves before any font is made or state changed, so nothing has to be undone.
  if (ax < -range || ax > range || ay < -range || ay > range) return;
  platform::LogFont description = describe_windows_font(ctx, t);
  platform::GdiHandle font = platform::create_font(description);
  // Without escapement the measured extent is the length along the text.
  description.escapement = 0;
  platform::GdiHandle measure = platform::create_font(description);
  const int old_rop = dc->set_rop2(platform::kRopCopyPen);
  const platform::ColorRef old_back = dc->set_bk_color(ctx->back_color);
  const int old_mode = dc->set_bk_mode(t.background_mode);
  const platform::ColorRef old_color = dc->set_text_color(t.color);
  int width = 0, height = 0;
  const bool measured = text_extent(dc, t.text, measure, &width, &height) == 1;
  platform::GdiHandle old_font = dc->select_object(font);
  if (measured && width < kOneCallWidth && t.res == 1) {
    if (meets_viewport(ctx, ax, ay, width, height)) dc->text_out(ax, ay, t.text);
  } else {
    output_characters(ctx, dc, t, measure, ax, ay);
  }
  // Counts two for each byte, whether its character was output or not.
  ctx->stroke_count += 2 * static_cast<int>(std::strlen(t.text));
  // The old font goes back first, because a font must not be deleted while it is selected.
  dc->select_object(old_font);
  dc->set_text_color(old_color);
  dc->set_bk_mode(old_mode);
  dc->set_bk_color(old_back);
  dc->set_rop2(old_rop);
  platform::delete_object(font);
  platform::delete_object(measure);
}
