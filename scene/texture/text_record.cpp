/*
 * Turns a delimited text record into a ScreenTextSlot with pixel geometry ready for drawing.
 * ParseTextRecord sets defaults, reads the fields in their fixed order through one shared cursor,
 * replaces unusable numbers and measures the text. It then scales and clamps while everything is
 * still floating point, and work_out_sizes turns the result into integer box, origin, reference
 * point and outline. That order matters, because converting an oversized double to int is
 * undefined.
 */
#include "scene/texture/text_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/draw/gdip_text.h"
#include "common/text/colour.h"
#include "common/text/tokenizer.h"

namespace {

// Adds a half and truncates, so 2.5 becomes 3. The value must already fit an int.
int rounded(double v) { return static_cast<int>(v + 0.5); }

double finite_or(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Text block, box, origin, reference point and outline from the fields.
void work_out_sizes(ScreenTextSlot& r) {
  int longest = 0;
  int lines = 0;
  MeasureTextLines(r.text, &longest, &lines);
  const double size = r.layout.size;
  const double gap = r.line_spacing;
  // The longest line is counted in bytes, each taking half the text size, so a double-byte
  // character is as wide as the size. Size 100, gap 20 and 6 bytes give 300 + 40 = 340; two lines
  // give a height of 200 + 20 = 220.
  const int w0 = rounded(longest * size / 2 + 2 * gap);
  const int h0 = rounded(size * lines + gap * (lines - 1));
  const double box_w = r.box_width > 0 ? r.box_width : w0;
  const double box_h = r.box_height > 0 ? r.box_height : h0;
  r.bitmap_width = rounded(box_w);
  r.bitmap_height = rounded(box_h);
  const int bw = static_cast<int>(box_w);
  const int bh = static_cast<int>(box_h);
  double ox = 0;
  // The low two bits place the block across the box. With a box 500 wide and a block of 340,
  // centre gives 250 - 170 = 80 and right gives 160; left stays 0.
  switch (r.layout.placement & 3) {
    case 1: ox = bw / 2 - w0 / 2; break;
    case 2: ox = box_w - w0; break;
    default: break;
  }
  double oy = 0;
  // Bits 2 and 3 do the same vertically, with y growing downward: in a box 300 high, a block of
  // 220 starts at 80 for bottom, 40 for middle and 0 for top.
  switch (r.layout.placement & 12) {
    case 0: oy = box_h - h0; break;
    case 4: oy = bh / 2 - h0 / 2; break;
    default: break;
  }
  r.origin_x = rounded(ox + r.layout.x_offset);
  r.origin_y = rounded(oy + r.layout.y_offset);
  // The reference point lies in the text block and follows the alignment code, not the placement
  // code. Its vertical part is based on the size of one line, however many lines there are.
  r.reference_x = (r.layout.text_align & 3) == 1 ? w0 / 2 : (r.layout.text_align & 3) == 2 ? w0 : 0;
  r.reference_y = (r.layout.text_align & 12) == 0 ? rounded(size) : (r.layout.text_align & 12) == 4 ? rounded(size / 2) : 0;
  const int W = r.bitmap_width;
  const int H = r.bitmap_height;
  // Eight points run round the box with its corners cut, from the top left down the left side,
  // along the bottom and up the right.
  r.outline = {{{5, 1}, {0, 5}, {0, H - 5}, {5, H - 2}, {W - 7, H - 2}, {W - 2, H - 5}, {W - 2, 5}, {W - 7, 1}}};
  r.outline_count = 8;
}

}  // namespace

void MeasureTextLines(const std::string& text, int* longest, int* lines) {
  gdip_draw_text_lines(nullptr, text.c_str(), 0, 0, 1, 0, nullptr, -1, 0, longest, lines, 0, 0, 0, nullptr, 0);
}

int ParseTextRecord(const char* paste, ScreenTextSlot& r, int background) {
  r.text.clear();
  r.previous_text = "---";
  r.layout = TextLayoutFields{};
  r.layout.box_colour = background;
  r.box_width = 0;
  r.box_height = 0;
  r.line_spacing = 20;
  const std::size_t length = paste != nullptr ? std::strlen(paste) : 0;
  // The defaults above are already in place when a null or short paste returns here, and from here
  // on skipping six characters stays inside the string.
  if (length < 6) return 1;
  const char* fields = paste + 6;
  const TokSeps seps(":", "\t", ",");
  int pos = 0;
  int len = 0;
  std::vector<char> text(kTextRecordTextBytes + 1, '\0');
  char face[kTextRecordFaceBytes + 1] = {};
  // This leading field is kept aside and serves as the fallback for the placement field further
  // on. Each read advances pos, so reordering these calls would change the record format.
  const int placement_default = tok_next_int(fields, &pos, &len, seps, nullptr, 0, 0);
  tok_next_string(fields, &pos, &len, seps, text.data(), static_cast<int>(text.size()), "");
  TextLayoutFields& f = r.layout;
  f.x_offset = finite_or(tok_next_double(fields, &pos, &len, seps, nullptr, 0, 0.0), 0);
  f.y_offset = finite_or(tok_next_double(fields, &pos, &len, seps, nullptr, 0, 0.0), 0);
  f.size = tok_next_double(fields, &pos, &len, seps, nullptr, 0, 100.0);
  if (!std::isfinite(f.size) || f.size <= 0) f.size = 100;
  f.text_colour = tok_next_rgb(fields, &pos, &len, seps, nullptr, 0, 0);
  tok_next_string(fields, &pos, &len, seps, face, sizeof face, kTextRecordFace);
  f.font_name = face[0] != '\0' ? face : kTextRecordFace;
  f.box_colour = tok_next_rgb(fields, &pos, &len, seps, nullptr, 0, background);
  f.text_align = tok_next_int(fields, &pos, &len, seps, nullptr, 0, 8);
  f.placement = tok_next_int(fields, &pos, &len, seps, nullptr, 0, placement_default);
  f.box_flag = tok_next_int(fields, &pos, &len, seps, nullptr, 0, 0);
  r.box_width = tok_next_double(fields, &pos, &len, seps, nullptr, 0, 0.0);
  r.box_height = tok_next_double(fields, &pos, &len, seps, nullptr, 0, 0.0);
  if (!std::isfinite(r.box_width) || r.box_width < 0) r.box_width = 0;
  if (!std::isfinite(r.box_height) || r.box_height < 0) r.box_height = 0;
  // A spacing that is missing, not finite or negative is the size's share.
  r.line_spacing = -1;
  tok_next_finite(fields, &pos, &len, seps, &r.line_spacing);
  // An explicit spacing of 0 is kept; with size 100 the fallback is 20.
  if (r.line_spacing < 0) r.line_spacing = f.size * 0.2;
  f.transparency = tok_next_double(fields, &pos, &len, seps, nullptr, 0, 0.0);
  if (!std::isfinite(f.transparency) || f.transparency < 0) f.transparency = 0;
  r.text = text.data();
  if (r.text.empty()) return 1;
  // A text larger than any texture is drawn scaled down to fit, before any
  // size becomes an integer.
  int longest = 0;
  int lines = 0;
  MeasureTextLines(r.text, &longest, &lines);
  // These are the formulas of work_out_sizes without rounding, and the two must stay in step for
  // the fit to hold.
  const double block_w = longest * f.size / 2 + 2 * r.line_spacing;
  const double block_h = f.size * lines + r.line_spacing * (lines - 1);
  const double side = std::max(r.box_width > 0 ? r.box_width : block_w, r.box_height > 0 ? r.box_height : block_h);
  if (side > kTextBitmapMaxSide) {
    // The larger side lands on 4095, so rounding cannot push it past the limit. A side of 8190
    // gives a factor of 0.5 and turns size 100 into 50. A box side of 0 stays 0 and still means
    // fit the text.
    const double factor = (kTextBitmapMaxSide - 1.0) / side;
    f.size *= factor;
    r.line_spacing *= factor;
    r.box_width *= factor;
    r.box_height *= factor;
  }
  // With both box sides given the text is not scaled with them; a glyph or
  // a gap larger than any texture shows no more than one of that size.
  f.size = std::min(f.size, 1.0 * kTextBitmapMaxSide);
  r.line_spacing = std::min(r.line_spacing, 1.0 * kTextBitmapMaxSide);
  // The offsets were made finite when read, which matters because clamp would let a NaN through.
  f.x_offset = std::clamp(f.x_offset, -1.0 * kTextBitmapMaxSide, 1.0 * kTextBitmapMaxSide);
  f.y_offset = std::clamp(f.y_offset, -1.0 * kTextBitmapMaxSide, 1.0 * kTextBitmapMaxSide);
  work_out_sizes(r);
  return 0;
}
