/*
 * Draws single or multi-line text by one of two routes, a drawing surface or a device context. The
 * multi-line function splits the text, aligns each line by an estimated width and hands it to the
 * single-line function, which chooses the route. Surface text is turned by a transform on the
 * surface, while on a device context the start point is turned here and the font is tilted. Line
 * splitting and width estimates work on Shift-JIS bytes, not characters.
 */
#include "common/draw/gdip_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/draw/gdi_draw.h"
#include "common/geometry/small_geometry.h"
#include "common/text/sjis_bytes.h"

namespace {

// The lines of a text cut at "__", stepping over two-byte characters.
std::vector<std::string_view> split_lines(std::string_view text) {
  // "a__b" gives "a" and "b", "a___b" gives "a" and "_b", and "a__" gives "a" and an empty line.
  // An empty text gives one empty line, so the result is never empty.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // The second byte of a Shift-JIS pair can have the value of '_', so pairs are skipped before
    // the separator test.
    if (i + 1 < text.size() && sjis_pair_at(text.data() + i)) {
      i += 2;
    } else if (text[i] == '_' && i + 1 < text.size() && text[i + 1] == '_') {
      lines.push_back(text.substr(start, i - start));
      i += 2;
      start = i;
    } else {
      ++i;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

// An opaque 0xAARRGGBB from a colour stored as 0x00BBGGRR.
std::uint32_t opaque_argb(int colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  // Swaps red and blue and sets full opacity: 0x00332211 becomes 0xFF112233.
  return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

void draw_on_surface(platform::DrawSurface* surface, const char* text, double x, double y, double height,
                     int colour, const char* face, const platform::LogFont* templ, int bold, platform::DcPoint anchor,
                     double angle, double y_offset) {
  platform::LogFont font;
  logfont_make(&font, height, face, templ, bold);
  double origin_x = x;
  const bool vertical = font.face_name[0] == '@';
  // A leading '@' in the face name marks a font for vertical writing. The start moves left by 1.1
  // heights, 22 pixels at height 20.
  if (vertical) origin_x -= 1.1 * height;
  // A negative offset is minus the height of a picture whose rows are used
  // bottom-up: the text is mirrored within it so that it reads upright
  // there. Any other offset draws upright as seen.
  if (y_offset < 0) surface->mirror_then_turn(anchor.x, anchor.y + y_offset, angle);
  else surface->turn(anchor.x, anchor.y + y_offset, angle);
  surface->draw_string(text, font, origin_x, y + y_offset, opaque_argb(colour), vertical);
  // The transform belongs to the surface, so it is reset to keep this turn out of later drawing.
  surface->reset_world_transform();
}

}  // namespace

void gdip_draw_text(platform::Dc* dc, const char* text, double x, double y, double height, int colour,
                    const char* face, int background, const platform::LogFont* templ, int bold,
                    const platform::DcPoint* anchor, double angle, platform::DrawSurface* surface, double y_offset) {
  if (text == nullptr || (dc == nullptr && surface == nullptr)) return;
  // Without an anchor the text turns about its own start, with the fractions cut off.
  const platform::DcPoint at = anchor != nullptr ? *anchor : platform::DcPoint{static_cast<int>(x), static_cast<int>(y)};
  if (surface != nullptr) {
    draw_on_surface(surface, text, x, y, height, colour, face, templ, bold, at, angle, y_offset);
    return;
  }
  if (angle != 0) {
    const double dx = x - at.x;
    const double dy = y - at.y;
    // The angle is negated because y grows downwards: at 90 degrees a start 10 pixels right of the
    // anchor moves to 10 pixels above it, matching the counterclockwise tilt of the font.
    const double c = deg_cos(-angle);
    const double s = deg_sin(-angle);
    x = at.x + dx * c - dy * s;
    y = at.y + dx * s + dy * c;
  }
  gdi_text_out(dc, text, x, y, height, colour, face, background, 0, angle);
}

int gdip_draw_text_lines(platform::Dc* dc, const char* text, double x, double y, double height, int colour,
                         const char* face, int background, double line_gap, int* longest, int* line_count,
                         int align, int bold, double angle, platform::DrawSurface* surface, double y_offset) {
  int longest_bytes = 0;
  int drawn = 0;
  if (text != nullptr) {
    const std::vector<std::string_view> lines = split_lines(text);
    const double step = height + std::abs(line_gap);
    // A negative gap stacks the lines upwards. Three lines at height 10 and gap -2 have a step of
    // 12 and start at y - 24, so the last one lands on y.
    if (line_gap < 0) y -= step * static_cast<double>(lines.size() - 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // A separator at the very end adds no line to the count, but an entirely empty text still
      // counts as one.
      if (i + 1 == lines.size() && lines[i].empty() && i > 0) break;
      const std::string line(lines[i]);
      longest_bytes = std::max(longest_bytes, static_cast<int>(line.size()));
      ++drawn;
      // Without a target the loop goes on only to measure and count.
      if (dc == nullptr && surface == nullptr) continue;
      int lx = 0;
      int ly = 0;
      text_align_offset(line.c_str(), x, y + step * static_cast<double>(i), height, align, &lx, &ly);
      // No anchor is passed, so each line turns about its own aligned start rather than about a
      // point shared by the block.
      gdip_draw_text(dc, line.c_str(), lx, ly, height, colour, face, background, nullptr, bold, nullptr, angle,
                     surface, y_offset);
    }
  }
  if (longest != nullptr) *longest = longest_bytes;
  if (line_count != nullptr) *line_count = drawn;
  return drawn;
}

void text_align_offset(const char* text, double x, double y, double height, int align, int* out_x, int* out_y) {
  // Each byte counts as half the height, so a two-byte character is as wide as it is high. The
  // real glyph widths are not consulted.
  const double width = (text != nullptr ? static_cast<double>(std::strlen(text)) : 0.0) * height * 0.5;
  switch (align & 3) {
    case 1: x -= width / 2; break;
    case 2: x -= width; break;
    default: break;
  }
  // Code 0 lifts the text by its full height, 1 by half, and 2 or 3 leave y alone. With align 5, 4
  // bytes and height 10, the point (100, 50) becomes (90, 45).
  switch ((align >> 2) & 3) {
    case 0: y -= height; break;
    case 1: y -= height / 2; break;
    default: break;
  }
  if (out_x != nullptr) *out_x = static_cast<int>(x + 0.5);
  if (out_y != nullptr) *out_y = static_cast<int>(y + 0.5);
}
