/*
 * Draws shapes and text on a device context with temporary pens, brushes and fonts, and fills in
 * the font records that text needs. The shape functions follow one order: set the raster operation
 * if they take one, select the objects, draw, select the old objects back, then delete. Text
 * drawing instead leaves its modes and colours set on the context and puts back only the font.
 * Font names pass through one bounded copy that respects two-byte characters.
 */
#include "common/draw/gdi_draw.h"

#include <array>
#include <cstring>
#include <string_view>

#include "common/text/sjis_bytes.h"

namespace {

// "ＭＳ Ｐ明朝"
constexpr char kDefaultFace[] = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";

// A replacement pair for logfont_make: a face name equal to the first member is rewritten as the
// second.
struct FaceSpelling {
  const char* without_blank;
  const char* with_blank;
};
// ＭＳ明朝, ＭＳＰ明朝, ＭＳゴシック, ＭＳＰゴシック and their usual spellings.
constexpr std::array<FaceSpelling, 4> kSpellings{{
    {"\x82\x6c\x82\x72\x96\xbe\x92\xa9", "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"},
    {"\x82\x6c\x82\x72\x82\x6f\x96\xbe\x92\xa9", "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"},
    {"\x82\x6c\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4e", "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e"},
    {"\x82\x6c\x82\x72\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",
     "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e"},
}};

// Copies a face name, cut to the record at a character boundary.
void set_face(platform::LogFont* font, const char* face) {
  // One byte is kept back for the terminator.
  const std::size_t room = sizeof font->face_name - 1;
  std::size_t length = 0;
  while (face[length] != '\0') {
    const std::size_t step = sjis_pair_at(face + length) ? 2 : 1;
    // A two-byte character with only one byte of room left is dropped whole, so the name never
    // ends in half a character.
    if (length + step > room) break;
    length += step;
  }
  std::memcpy(font->face_name, face, length);
  font->face_name[length] = '\0';
}

// Raster operation codes start at 1, so 0 or a negative value can stand for plain copying.
int raster_op_or_copy(int rop) { return rop < 1 ? platform::kRopCopyPen : rop; }

}  // namespace

void gdi_rect_rop(platform::Dc* window_dc, const platform::DcRect* rect, int colour, int flags, int rop) {
  if (window_dc == nullptr || rect == nullptr) return;
  const int old_rop = window_dc->set_rop2(raster_op_or_copy(rop));
  // Both a pen and a brush are selected whatever the flags say. The stock null objects keep the
  // context's current pen or brush from showing in the parts that were not asked for.
  platform::GdiHandle pen = (flags & 1) ? platform::create_pen(platform::kPenSolid, 1, 0)
                                        : platform::stock_object(platform::kStockNullPen);
  platform::GdiHandle brush = (flags & 2) ? platform::create_solid_brush(static_cast<platform::ColorRef>(colour))
                                          : platform::stock_object(platform::kStockNullBrush);
  platform::GdiHandle old_pen = window_dc->select_object(pen);
  platform::GdiHandle old_brush = window_dc->select_object(brush);
  window_dc->rectangle(rect->left, rect->top, rect->right, rect->bottom);
  // GDI objects must not be deleted while selected, so the old pen and brush go back first.
  window_dc->select_object(old_pen);
  window_dc->select_object(old_brush);
  platform::delete_object(pen);
  platform::delete_object(brush);
  window_dc->set_rop2(old_rop);
}

void gdi_line_or_rect_rop(platform::Dc* dc, int left, int top, int right, int bottom, int colour, int type, int rop) {
  if (dc == nullptr) return;
  const int old_rop = dc->set_rop2(raster_op_or_copy(rop));
  // The brush is selected for each type, but a line does not use it, so `colour` has no effect on
  // type 0.
  platform::GdiHandle brush = colour < 0 ? platform::stock_object(platform::kStockNullBrush)
                                         : platform::create_solid_brush(static_cast<platform::ColorRef>(colour));
  platform::GdiHandle old_brush = dc->select_object(brush);
  switch (type) {
    case 0:
      dc->move_to(left, top);
      dc->line_to(right, bottom);
      break;
    case 1: dc->rectangle(left, top, right, bottom); break;
    case 2: {
      // For left 10 and right 20 the call passes 21, and columns 10 to 19 are filled.
      platform::GdiHandle old_pen = dc->select_object(platform::stock_object(platform::kStockNullPen));
      // Without a pen the fill stops one pixel short: right and bottom stay clear.
      dc->rectangle(left, top, right + 1, bottom + 1);
      dc->select_object(old_pen);
      break;
    }
    // An unknown type draws nothing but still reaches the clean-up below.
    default: break;
  }
  dc->select_object(old_brush);
  platform::delete_object(brush);
  dc->set_rop2(old_rop);
}

int gdi_fill_polygon(platform::Dc* dc, const platform::DcPoint* points, int count, int colour, platform::GdiHandle pen) {
  // Too few points or a missing argument also return 1, so the result does not tell whether
  // something was drawn.
  if (dc == nullptr || points == nullptr || count < 2) return 1;
  platform::GdiHandle brush = platform::create_solid_brush(static_cast<platform::ColorRef>(colour));
  platform::GdiHandle old_brush = dc->select_object(brush);
  // Without a pen argument the outline uses whatever pen the context already has, and there is
  // nothing to put back afterwards.
  platform::GdiHandle old_pen = pen != nullptr ? dc->select_object(pen) : nullptr;
  dc->polygon(points, count);
  if (old_pen != nullptr) dc->select_object(old_pen);
  dc->select_object(old_brush);
  platform::delete_object(brush);
  return 1;
}

// The raster operation, background mode, text colour and any background colour set here stay on
// the context after the call. Later drawing that depends on them must set its own.
void gdi_text_out(platform::Dc* dc, const char* text, double x, double y, double height, int colour, const char* face,
                  int background, int bold, double angle) {
  if (dc == nullptr || text == nullptr) return;
  dc->set_rop2(platform::kRopCopyPen);
  if (background < 0) {
    dc->set_bk_mode(platform::kBkTransparent);
  } else {
    dc->set_bk_mode(platform::kBkOpaque);
    dc->set_bk_color(static_cast<platform::ColorRef>(background));
  }
  dc->set_text_color(static_cast<platform::ColorRef>(colour));
  platform::LogFont font;
  font.height = static_cast<int>(height);
  // Escapement counts tenths of a degree: 45 degrees become 450, and finer fractions are cut off.
  font.escapement = static_cast<int>(angle * 10);
  font.weight = bold ? 700 : 400;
  font.char_set = 1;
  set_face(&font, face != nullptr && face[0] != '\0' ? face : kDefaultFace);
  platform::GdiHandle handle = platform::create_font(font);
  platform::GdiHandle old_font = dc->select_object(handle);
  dc->text_out(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5), text);
  dc->select_object(old_font);
  platform::delete_object(handle);
}

// `bold` counts only without a template, since a template brings its own weight. The height
// argument replaces the template's in both cases, and a non-empty `face` overrides the name chosen
// before it.
void logfont_make(platform::LogFont* out, double height, const char* face, const platform::LogFont* templ, int bold) {
  if (out == nullptr) return;
  if (templ != nullptr) {
    *out = *templ;
    if (out->face_name[0] == '\0') set_face(out, kDefaultFace);
  } else {
    *out = platform::LogFont{};
    out->weight = bold ? 700 : 400;
    out->char_set = 1;
    set_face(out, kDefaultFace);
  }
  out->height = static_cast<int>(height);
  // In GDI a height of 0 asks for a default size and a negative one measures differently, so both
  // become 1.
  if (out->height < 1) out->height = 1;
  if (face != nullptr && face[0] != '\0') set_face(out, face);
  // This runs last so that it also corrects names from the template or from `face`. The whole name
  // must match, so one with a leading '@' stays as it is.
  for (const FaceSpelling& spelling : kSpellings)
    if (std::string_view(out->face_name) == spelling.without_blank) set_face(out, spelling.with_blank);
}
