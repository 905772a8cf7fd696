/*
 * Creates the font of each slot, measures a sample character and stores height over width in
 * width_factors, column 0 for ank and column 1 for kanji. Slots with a nonzero kind or res get 1.0
 * without a font being made.
 */
#include "figure2d/draw/font_ratios.h"

#include <cstring>

#include "figure2d/text/font_measure.h"

namespace {

constexpr int kSampleHeight = 50;
constexpr const char* kAnkSample = "G";
constexpr const char* kKanjiSample = "\x90\x7D";  // a double-byte sample character

double measured_ratio(FigureContext* ctx, platform::Dc* dc, int color, const FontSlots& slots, bool kanji) {
  if (slots.kind[color] != 0 || slots.res[color] != 0) return 1.0;
  platform::LogFont font = default_logfont();
  // Windows reads a negative height as character height and a positive one as cell height, which
  // includes internal leading.
  font.height = ctx->lf_height_type != 0 ? -kSampleHeight : kSampleHeight;
  font.width = kanji ? kSampleHeight / 2 : kSampleHeight;
  if (ctx->pen_bold[color] == 1) font.weight = 700;
  std::strncpy(font.face_name, slots.face[color], sizeof font.face_name - 1);
  font.face_name[sizeof font.face_name - 1] = '\0';
  platform::GdiHandle handle = platform::create_font(font);
  int width = 0, height = 0;
  const int measured = text_extent(dc, kanji ? kKanjiSample : kAnkSample, handle, &width, &height);
  platform::delete_object(handle);
  // A sample 50 high and 40 wide gives 1.25; a failed measurement or zero width gives the neutral
  // 1.0.
  return measured != 0 && width > 0 ? static_cast<double>(height) / width : 1.0;
}

}  // namespace

void measure_font_ratios(FigureContext* ctx, platform::Dc* dc) {
  for (int color = 0; color < kColors; ++color) {
    ctx->width_factors[color][0] = measured_ratio(ctx, dc, color, ctx->ank, false);
    ctx->width_factors[color][1] = measured_ratio(ctx, dc, color, ctx->kanji, true);
  }
}
