/*
 * Turns a finished TEXT or MTEXT entity in the read state into texts of the figure. finish_text
 * and finish_mtext put the entity's values through the block transforms, gather base point, size,
 * angle and alignment in a TextLayout, let apply_style adjust it for vertical styles and hand it
 * to add_runs. That cuts the string into stretches of one-byte or two-byte characters and places
 * each one, with st.position carried from run to run.
 */
#include "figure2d/io/dxf/dxf_texts.h"

#include <cmath>
#include <string>

#include "figure2d/core/engine_utils.h"
#include "figure2d/io/dxf/dxf_blocks.h"
#include "figure2d/io/dxf/dxf_read_state.h"
#include "figure2d/io/dxf/dxf_reader.h"
#include "figure2d/text/text_layout.h"

namespace dxf {
namespace {

constexpr double kPi = 3.141592653589793;

struct TextLayout {
  Point base;
  // width is the advance of one byte, so a two-byte character takes twice that; the angles are in
  // degrees.
  double width, height, angle, slant;
  // code is column + 4 * row, with columns 0 left, 1 centre, 2 right and rows 0 bottom, 1 middle,
  // 2 top.
  int code, vertical;
};

// 1 single-byte character, 2 lead byte with its trail byte, 0 anything
// else; a lead byte without a trail byte ends the text.
int dxf_char_class(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xDF)) return 1;
  if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) return at + 1 < text.size() && text[at + 1] != '\0' ? 2 : 0;
  return 0;
}

void add_runs(DxfReadState& st, std::string_view text, const TextLayout& t, bool whole_text_rule) {
  const double total = static_cast<double>(text.size());
  const int h = t.code & 3;
  // Offsets are counted in bytes from the alignment point. For 6 centred bytes the reference is 3:
  // a run over bytes 0 to 4 has anchor 2 and shifts by -1 width, the run from 4 to 6 has anchor 5
  // and shifts by +2.
  const double reference = h == 1 ? total / 2 : h == 2 ? total : 0;
  const double turn = t.angle / 180 * kPi;
  std::size_t p0 = 0;
  for (;;) {
    const int c = dxf_char_class(text, p0);
    if (c == 0) return;
    std::size_t p1 = p0;
    while (dxf_char_class(text, p1) == c) p1 += static_cast<std::size_t>(c);
    const double anchor = h == 1 ? (p0 + p1) / 2.0 : h == 2 ? static_cast<double>(p1) : static_cast<double>(p0);
    const double d = (anchor - reference) * t.width;
    const double x = t.base.x + d * std::cos(turn);
    // Minus, because model y runs opposite to drawing y.
    const double y = t.base.y - d * std::sin(turn);
    const bool whole = whole_text_rule && p0 == 0 && p1 == text.size();
    const double run_width = whole ? t.width : t.width * c;
    const std::string run(text.substr(p0, p1 - p0));
    const int slot = place_text(st.ctx, -std::abs(st.position), run.c_str(), x, y, run_width, t.height, 0, t.angle,
                                t.slant, t.code, t.vertical);
    if (slot >= 0) st.position = slot;
    p0 = p1;
  }
}

int style_vertical(const DxfReadState& st) {
  if (!st.string_set[7]) return 0;
  for (const TextStyle& style : st.styles) {
    if (ascii_iequals(style.name, st.s(7))) return style.vertical;
  }
  return 0;
}

void apply_style(const DxfReadState& st, TextLayout& t) {
  t.vertical = style_vertical(st);
  if (t.vertical == 0) return;
  t.angle = wrapped_degrees(t.angle + 270);
  if (t.angle < 0) t.angle += 360;
  // Keeps the column and forces the middle row: code 9 becomes 5.
  t.code = (t.code & 3) | 4;
}

int truncated(double value) {
  // NaN fails this test too; the resulting -1 matches no alignment case in the callers.
  if (!(value > -1e9 && value < 1e9)) return -1;
  return static_cast<int>(value);
}

double at_least_one(double value) { return value < 1.0 || !std::isfinite(value) ? 1.0 : value; }

}  // namespace

void finish_text(DxfReadState& st) {
  if (!st.string_set[1] || st.s(1).empty()) return;
  const std::string text = st.s(1);
  const double n = static_cast<double>(text.size());
  dxf_block_transform(st, 40, Transform::kLength);
  dxf_block_transform(st, 50, Transform::kAngle);
  const int h = truncated(st.n(72));
  const int v = truncated(st.n(73));
  dxf_block_transform(st, 10, Transform::kPoint);
  dxf_block_transform(st, 11, Transform::kPoint);
  const double scale = st.ctx->plot_scale;
  TextLayout t{};
  t.angle = wrapped_degrees(st.n(50));
  t.slant = wrapped_degrees(st.n(51));
  t.height = at_least_one(st.n(40) / scale);
  t.width = at_least_one(t.height * st.n(41));
  st.current = model_point(st, 10);
  st.second = model_point(st, 11);
  // Advance per byte that fills the distance between the two points: 200 drawing units, 10 bytes
  // and scale 2 give 10. The early return on empty text keeps n above zero.
  double fitted = std::hypot(st.n(11) - st.n(10), st.n(21) - st.n(20)) / n / scale;
  if (t.height > fitted * 100) fitted = t.height > t.width * 100 ? t.height : t.width;
  bool on_second = false;
  t.code = 0;
  if (v == 0) {
    if (h == 1 || h == 2) {
      t.code = h;
      on_second = true;
    } else if (h == 3) {
      t.width = t.height = fitted;
    } else if (h == 4) {
      t.code = 5;
      t.width = fitted;
    } else if (h == 5) {
      t.width = fitted;
    }
  } else if (v >= 1 && v <= 3 && h >= 0 && h <= 2) {
    // v = 3 with h = 1 gives 2 * 4 + 1 = 9, top centre.
    t.code = (v - 1) * 4 + h;
    on_second = true;
  }
  t.base = on_second ? st.second : st.current;
  apply_style(st, t);
  add_runs(st, text, t, true);
}

void finish_mtext(DxfReadState& st) {
  const std::string& whole = st.s(1);
  // Keeps what lies between the first semicolon and the last character: {\fX;ABC} yields ABC.
  // Without a semicolon the text stays empty and nothing is placed.
  const std::size_t semicolon = whole.find(';');
  std::string text;
  if (st.string_set[1] && semicolon != std::string::npos && semicolon + 1 < whole.size())
    text = whole.substr(semicolon + 1, whole.size() - 1 - (semicolon + 1));
  dxf_block_transform(st, 40, Transform::kLength);
  // The angle comes from the direction vector in 11 and 21, and must be stored before the
  // transform below works on it; (0, 1) gives 90.
  st.n(50) = std::atan2(st.n(21), st.n(11)) * 180 / kPi;
  dxf_block_transform(st, 50, Transform::kAngle);
  static constexpr int kAttachment[10] = {0, 8, 9, 10, 4, 5, 6, 0, 1, 2};
  const int attachment = truncated(st.n(71));
  dxf_block_transform(st, 10, Transform::kPoint);
  TextLayout t{};
  t.code = attachment >= 1 && attachment <= 9 ? kAttachment[attachment] : 0;
  t.angle = wrapped_degrees(st.n(50));
  t.slant = 0;
  t.height = at_least_one(st.n(40) / st.ctx->plot_scale);
  t.width = at_least_one(t.height * 0.5);
  t.base = model_point(st, 10);
  apply_style(st, t);
  if (text.empty()) return;
  add_runs(st, text, t, false);
}

}  // namespace dxf
