/*
 * Draws texts from straight strokes, hatches their boxes and turns a text into line elements. The
 * two stroke functions look up the slot's font and hand one glyph after another to a StrokeWriter,
 * which scales, slants, turns and shifts the strokes by a running advance and then draws them,
 * stores them as lines, or both. Making lines from a stored text copies its characters and
 * parameters out first, since the same pass adds elements to the store the text came from.
 */
#include "figure2d/draw/text_drawing.h"

#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/core/width_forms.h"
#include "figure2d/draw/dashed_lines.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/text/font_measure.h"
#include "figure2d/text/stroke_fonts.h"
#include "figure2d/text/text_box.h"
#include "figure2d/text/text_layout.h"

namespace {

constexpr double kCell = kGlyphCell;
constexpr double kPunctuationShift = 0.6 * kGlyphCell;
constexpr double kPi = 3.141592653589793;

// How a glyph behaves in vertical writing: kTurned is turned a quarter inside its cell, kUpright
// keeps its coordinates, and kPunctuation is turned and then shifted. Horizontal writing ignores
// it.
enum class Turn { kTurned, kUpright, kPunctuation };

// JIS codes of the double-byte characters with their own vertical forms.
constexpr unsigned kJisLongVowel = 0x213C;  // "ー"
constexpr unsigned kJisMinus = 0x215D;      // "－"
constexpr unsigned kJisFullStop = 0x2123;   // "。"
constexpr unsigned kJisComma = 0x2122;      // "、"
constexpr unsigned kJisTimes = 0x215F;      // "×", drawn for codes outside the font

Turn ank_turn(unsigned c) {
  if (c == '-' || c == 0xB0) return Turn::kUpright;
  if (c == '.' || c == ',') return Turn::kPunctuation;
  return Turn::kTurned;
}

Turn kanji_turn(unsigned jis) {
  if (jis == kJisLongVowel || jis == kJisMinus) return Turn::kUpright;
  if (jis == kJisFullStop || jis == kJisComma) return Turn::kPunctuation;
  return Turn::kTurned;
}

// Lays strokes of successive characters out along the text and draws or
// adds them.
class StrokeWriter {
 public:
  // Keeps a reference to text, which must outlive the writer. With add_lines 1 the store is
  // prepared here, before the first character.
  StrokeWriter(FigureContext* ctx, platform::Dc* dc, const StrokeText& text)
      : ctx_(ctx), dc_(dc), text_(text), w_(text.w), h_(text.h) {
    k_ = std::tan(clamp_slant(text.slant) / 180.0 * kPi);
    const double a = text.angle / 180.0 * kPi;  // as rotate_vector turns, once per text
    cos_ = std::cos(a);
    sin_ = std::sin(a);
    // The turned glyph lies on its side, so the advance along the text uses the character height.
    if (text.vertical == 1) std::swap(w_, h_);
    if (text.add_lines == 1) open_lines();
  }

  void character(std::span<const unsigned char> glyph, Turn turn) {
    for (int i = 0; i < glyph_strokes(glyph); ++i) {
      const Stroke s = glyph_stroke(glyph, i);
      double ax, ay, bx, by;
      place(s.x1, s.y1, turn, &ax, &ay);
      place(s.x2, s.y2, turn, &bx, &by);
      if (dc_ != nullptr) draw_window_segment(ctx_, dc_, ax, ay, bx, by);
      if (text_.add_lines == 1) add_line(ax, ay, bx, by);
    }
    // Moves on even when the glyph has no strokes, so blanks keep their width.
    advance_ += w_ + text_.s;
  }

 private:
  void place(double x, double y, Turn turn, double* out_x, double* out_y) const {
    if (text_.vertical == 1 && turn != Turn::kUpright) {
      // A quarter turn within the cell: the corner (0, 0) goes to (kCell, 0), and (0, kCell) goes
      // to (0, 0).
      const double tx = kCell - y, ty = x;
      x = tx;
      y = ty;
      if (turn == Turn::kPunctuation) {
        x -= kPunctuationShift;
        y += kPunctuationShift;
      }
    }
    // Slant pushes a point sideways in proportion to its height y, so the base line stays put; gy
    // is negated because glyph y grows opposite to the output's y.
    const double gx = x / kCell * w_ + y * k_ / kCell * h_ + advance_;
    const double gy = -y / kCell * h_;
    *out_x = gx * cos_ + gy * sin_ + text_.x0;
    *out_y = -gx * sin_ + gy * cos_ + text_.y0;
  }

  void open_lines() {
    TextParams p{};
    // Attributes are read before the end marker is written, because start may be the source's own
    // slot.
    read_text_params(ctx_, text_.source, &p);
    layer_ = p.layer;
    group_ = p.group;
    color_ = p.color;
    style_ = p.style;
    if (text_.start < 0) {
      slot_ = find_end(ctx_, text_.source);
    } else {
      slot_ = text_.start;
      // Ends the run at start so that the lines follow from there; a start beyond mat is not
      // touched.
      if (slot_ <= ctx_->mat) ctx_->c1[slot_] = kEndMarker;
    }
  }

  void add_line(double ax, double ay, double bx, double by) {
    // Strokes whose ends round to the same point, such as (10.1, 5) and (10.4, 5), are dropped.
    if (round_int(ax) == round_int(bx) && round_int(ay) == round_int(by)) return;
    const int slot = write_line(ctx_, -std::max(slot_, 0), layer_, group_, color_, style_, ax, ay, bx, by, 1);
    if (slot >= 0) slot_ = slot;
  }

  FigureContext* ctx_;
  platform::Dc* dc_;
  const StrokeText& text_;
  double w_, h_, k_, cos_, sin_;
  double advance_ = 0;
  int layer_ = 0, group_ = 0, color_ = 0, style_ = 0, slot_ = 0;
};

const StrokeFontRecord* slot_font(const FontSlots& slots, int slot) {
  if (slot < 0 || slot >= kColors) return nullptr;
  const auto* font = static_cast<const StrokeFontRecord*>(slots.link[slot]);
  return font != nullptr && font->data != nullptr ? font : nullptr;
}

}  // namespace

int draw_ank_stroke_text(FigureContext* ctx, platform::Dc* dc, const StrokeText& text) {
  const StrokeFontRecord* font = slot_font(ctx->ank, text.slot);
  if (font == nullptr || text.text == nullptr) return 0;
  StrokeWriter writer(ctx, dc, text);
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text.text); *c != 0; ++c)
    writer.character(ank_glyph(font, *c), ank_turn(*c));
  return 1;
}

int draw_kanji_stroke_text(FigureContext* ctx, platform::Dc* dc, const StrokeText& text) {
  const StrokeFontRecord* font = slot_font(ctx->kanji, text.slot);
  if (font == nullptr || text.text == nullptr) return 0;
  StrokeWriter writer(ctx, dc, text);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.text);
  // Stops at a zero in either byte, so an unpaired last byte is not drawn.
  for (std::size_t i = 0; bytes[i] != 0 && bytes[i + 1] != 0; i += 2) {
    unsigned jis = sjis_to_jis(bytes[i] << 8 | bytes[i + 1]);
    if (kanji_glyph_index(font, jis) < 0) jis = kJisTimes;
    writer.character(kanji_glyph(font, jis), kanji_turn(jis));
  }
  return 1;
}

void draw_text_box_hatch(FigureContext* ctx, platform::Dc* dc, const double* c, int index, int n) {
  if (n <= 0 || index < 0 || index > ctx->mat) return;
  const int kind = code_kind(slot_code(ctx, index));
  // One cell's step along P0 to P3: with n 4 and P3 lying 40 to the right of P0, sx is 10. The top
  // edge uses the same step from P1, which relies on the box being a parallelogram.
  const double sx = (c[6] - c[0]) / n, sy = (c[7] - c[1]) / n;
  auto bottom = [&](int i, double* x, double* y) { *x = c[0] + i * sx, *y = c[1] + i * sy; };
  auto top = [&](int i, double* x, double* y) { *x = c[2] + i * sx, *y = c[3] + i * sy; };
  auto segment = [&](auto from, int i, auto to, int j) {
    double ax, ay, bx, by;
    from(i, &ax, &ay);
    to(j, &bx, &by);
    draw_window_segment(ctx, dc, ax, ay, bx, by);
  };
  if (kind == kKindAnk) {
    for (int i = 0; i < n; ++i) {
      segment(bottom, i, top, i + 1);
      segment(bottom, i + 1, top, i);
    }
  } else if (kind == kKindKanji) {
    draw_window_segment(ctx, dc, c[2], c[3], c[4], c[5]);
    draw_window_segment(ctx, dc, c[0], c[1], c[6], c[7]);
    // n cells have n + 1 borders, so this loop includes n.
    for (int i = 0; i <= n; ++i) segment(bottom, i, top, i);
  }
}

int xtob_make_text_line(FigureContext* ctx, platform::Dc* dc, int index, int start, int rop) {
  TextParams p;
  if (!read_text_params(ctx, index, &p)) return 0;
  double box[8];
  text_box(ctx, index, box);
  StrokeText text{};
  view_transform(ctx, box[0], box[1], &text.x0, &text.y0);
  char characters[kTextLimit * 2];
  xtob_getchar(ctx, index, characters, sizeof characters);
  text.text = characters;
  text.w = p.w;
  text.h = p.h;
  text.s = p.s;
  text.angle = p.angle;
  text.slant = p.slant;
  text.slot = font_slot_of(p.color);
  text.add_lines = 1;
  text.source = index;
  text.start = start;
  text.vertical = p.vertical;
  int saved_rop = rop, saved_color = ctx->disp_line_color;
  // saved_rop and saved_color are shared with the closing call below, so they must stay untouched
  // in between. A null dc gives lines without drawing.
  set_draw_mode(ctx, dc, &saved_rop, &saved_color, 1);
  platform::GdiHandle previous = dc != nullptr ? select_pen(ctx, dc, p.color, p.style, p.layer, ctx->real_draw, nullptr)
                                               : nullptr;
  int result = 0;
  if (p.kind == kKindKanji)
    result = draw_kanji_stroke_text(ctx, dc, text);
  else
    result = draw_ank_stroke_text(ctx, dc, text);
  set_draw_mode(ctx, dc, &saved_rop, &saved_color, 0);
  if (previous != nullptr) dc->select_object(previous);
  return result;
}
