/*
 * Measures text by selecting a font into a device context for a moment, and turns the width into a
 * ratio to the font height. If neither the caller's context nor the shared one gives an extent,
 * the ratio is estimated from the byte count.
 */
#include "figure2d/text/font_measure.h"

#include <cstring>

#include "figure2d/core/engine_utils.h"
#include "platform/dc/raster_dc.h"

namespace {

// "ＭＳ Ｐゴシック" in code page 932.
constexpr char kDefaultFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

}  // namespace

bool sjis_has_double_byte(const char* text) {
  for (int i = 0; text[i] != '\0'; ++i)
    if (sjis_char_class(text, i) == 2 && text[i + 1] != '\0') return true;
  return false;
}

platform::LogFont default_logfont() {
  platform::LogFont font;
  font.height = 24;
  font.weight = 400;
  font.char_set = 1;
  font.quality = 3;
  std::memcpy(font.face_name, kDefaultFace, sizeof kDefaultFace);
  return font;
}

// Built on the first call and shared afterwards; callers must not delete it.
platform::Dc* measuring_dc() {
  static platform::RasterDc screen(1, 1);
  return &screen;
}

int text_extent(platform::Dc* dc, const char* text, platform::GdiHandle font, int* width, int* height) {
  if (dc == nullptr || text == nullptr || font == nullptr) return 0;
  platform::GdiHandle old = dc->select_object(font);
  const platform::DcSize size = dc->text_extent(text);
  // Put back before returning, since font_width_ratio deletes the font next and a selected font
  // must not be deleted.
  dc->select_object(old);
  if (size.cx <= 0 && size.cy <= 0) return 0;
  *width = size.cx;
  *height = size.cy;
  return 1;
}

double font_width_ratio(platform::Dc* dc, const char* face, const char* text, int height, int width, int bold,
                        int height_type, int italic) {
  if (text == nullptr || text[0] == '\0') text = "G";
  platform::LogFont request = default_logfont();
  if (face != nullptr) copy_sjis_bounded(request.face_name, sizeof request.face_name, face);
  // In a Windows font request a negative height means character height, a positive one cell
  // height.
  request.height = height_type == 1 ? -height : height;
  request.width = width;
  request.weight = bold == 1 ? 700 : 400;
  request.italic = italic != 0 ? 1 : 0;
  platform::GdiHandle font = platform::create_font(request);
  int w = 0, h = 0;
  const bool measured = height != 0 && (text_extent(dc, text, font, &w, &h) == 1 ||
                                        text_extent(measuring_dc(), text, font, &w, &h) == 1);
  platform::delete_object(font);
  // A width of 36 at height 24 gives 1.5.
  if (measured) return static_cast<double>(w) / height;
  // Four bytes of double-byte text give 4 * 0.9 = 3.6.
  return static_cast<double>(std::strlen(text)) * (sjis_has_double_byte(text) ? 0.9 : 0.7);
}
