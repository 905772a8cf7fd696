/*
 * Turns a text element into the four corners of its box. The parameters are read from the context,
 * adjusted for Windows fonts by estimate or by measuring, and handed to text_box_corners, which
 * lays out an upright box at the origin, leans and turns it and moves it to the anchor. The view,
 * anchor and four-point functions build on text_box_exact. Functions that fill corners from an
 * index leave them untouched when it holds no text.
 */
#include "figure2d/text/text_box.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/core/view_transform.h"
#include "figure2d/text/font_measure.h"
#include "figure2d/text/text_layout.h"

namespace {

constexpr double kWindowsFontSlant = 8.0;
constexpr double kPi = 3.141592653589793;

// A slanted Windows-font text leans by the italic face's own angle.
double windows_font_slant(double slant) { return slant != 0 ? kWindowsFontSlant : 0.0; }

void box_of(const TextParams& p, double* corners) {
  text_box_corners(p.x, p.y, p.count, p.w, p.h, p.s, p.angle, p.slant, p.code, corners);
}

}  // namespace

void text_box_corners(double x, double y, int n, double w, double h, double s, double angle, double slant, int code,
                      double* corners) {
  // Spacing lies between characters, so 3 of width 10 with spacing 2 give 3 * 10 + 2 * 2 = 34.
  const double length = w * n + s * (n - 1);
  // Bits 0-1 pick left, centre or right and bits 2-3 bottom, middle or top; code 5 centres both
  // ways.
  const int hcode = code & 3, vcode = (code >> 2) & 3;
  const double ox = hcode == 1 ? -length / 2 : hcode == 2 ? -length : 0.0;
  const double oy = vcode == 1 ? h / 2 : vcode == 2 ? h : 0.0;
  double box[8] = {ox, oy, ox, oy - h, ox + length, oy - h, ox + length, oy};
  if (slant != 0) {
    // The clamp keeps the angle away from 90 and 270 degrees, where the tangent grows without
    // bound.
    const double k = std::tan(clamp_slant(slant) / 180.0 * kPi);
    box[2] += h * k;
    box[4] += h * k;
  }
  for (int i = 0; i < 4; ++i) {
    // Turning comes before the move, so the anchor is the pivot.
    double rx = 0, ry = 0;
    rotate_vector(box[2 * i], box[2 * i + 1], angle, &rx, &ry);
    corners[2 * i] = rx + x;
    corners[2 * i + 1] = ry + y;
  }
}

void text_box(const FigureContext* ctx, int index, double* corners) {
  TextParams p;
  if (read_text_params(ctx, index, &p)) box_of(p, corners);
}

int text_box_rough(const FigureContext* ctx, int index, double* corners, int type) {
  TextParams p;
  if (!read_text_params(ctx, index, &p)) return 0;
  if (p.vertical == 1) std::swap(p.w, p.h);
  int font_kind = 0, res = 0;
  font_slot_info(ctx, index, &font_kind, &res, nullptr);
  int result = 1;
  if (font_kind == 0) {
    p.slant = windows_font_slant(p.slant);
    if (res != 0) {
      // The count is kept: a height of 100 with type 2 gives cells 50 wide, so 4 characters make a
      // box 200 long.
      p.w = (type == 0 ? 0.3 : type == 1 ? 1.0 : 0.5) * p.h;
      p.s = 0;
      result = 0;
    }
  }
  box_of(p, corners);
  return result;
}

void text_box_exact(FigureContext* ctx, int index, double* corners, const char* text) {
  TextParams p;
  if (!read_text_params(ctx, index, &p)) return;
  int font_kind = 0, res = 0;
  const char* face = nullptr;
  font_slot_info(ctx, index, &font_kind, &res, &face);
  if (font_kind == 0) {
    p.slant = windows_font_slant(p.slant);
    if (res != 0) {
      char own[kTextLimit * 2];
      if (text == nullptr) {
        xtob_getchar(ctx, index, own, sizeof own);
        text = own;
      }
      const int bytes = static_cast<int>(std::strlen(text));
      // Just the width-to-height ratio of the measurement is used, so this height need not be the
      // drawn one.
      int height = std::clamp(round_int(p.h * ctx->disp_bscale), 10, 50);
      // Lowers the height for long texts: 800 bytes at 50 drop to 20. bytes is above 0 whenever
      // the condition holds, so the division is defined.
      if (bytes * height > 16000) height = 16000 / bytes;
      const int bold = ctx->pen_bold[font_slot_of(p.color)];
      const double ratio =
          bytes == 0 ? 0.0 : font_width_ratio(measuring_dc(), face, text, height, 0, bold, ctx->lf_height_type, 0);
      // With count 1 and spacing 0 the box length equals w, the width of the whole text.
      p.w = p.h * ratio;
      p.count = 1;
      p.s = 0;
    }
  }
  box_of(p, corners);
}

int text_box_on_view(FigureContext* ctx, int index, double* corners, double keep_slant) {
  if (index < 0 || index + 1 > ctx->mat) return 0;
  const int kind = static_cast<short>(ctx->c1[index] & 0xFFFF);
  if (kind <= 0) return 0;
  TextParams p;
  if (!read_text_params(ctx, index, &p)) return 0;
  const std::int32_t slant = ctx->c6[index + 1];
  // text_box_exact reads the slant from the context again, so the stored value is cleared for that
  // call and must be put back right after it.
  if (keep_slant == 0) ctx->c6[index + 1] = 0;
  text_box_exact(ctx, index, corners, nullptr);
  ctx->c6[index + 1] = slant;
  for (int i = 0; i < 4; ++i) view_transform(ctx, corners[2 * i], corners[2 * i + 1], &corners[2 * i], &corners[2 * i + 1]);
  return 1;
}

int text_anchor_point(FigureContext* ctx, int index, int hcode, int vcode, double* x, double* y) {
  // Zeroed corners and parameters make an index without text yield the point 0, 0.
  double c[8] = {};
  text_box_exact(ctx, index, c, nullptr);
  TextParams p{};
  read_text_params(ctx, index, &p);
  if (hcode < 0) hcode = p.code & 3;
  if (vcode < 0) vcode = (p.code >> 2) & 3;
  // Right (2) at middle height (1) is 2 + 4 = 6, halfway between P3 and P2. A 3 in either part
  // matches no case.
  const int code = hcode + 4 * vcode;
  auto mid = [&](int a, int b) {
    *x = (c[2 * a] + c[2 * b]) / 2;
    *y = (c[2 * a + 1] + c[2 * b + 1]) / 2;
  };
  switch (code) {
    case 0: mid(0, 0); break;
    case 1: mid(0, 3); break;
    case 2: mid(3, 3); break;
    case 4: mid(0, 1); break;
    case 5:
      *x = (c[0] + c[2] + c[4] + c[6]) / 4;
      *y = (c[1] + c[3] + c[5] + c[7]) / 4;
      break;
    case 6: mid(3, 2); break;
    case 8: mid(1, 1); break;
    case 9: mid(1, 2); break;
    case 10: mid(2, 2); break;
    default: mid(0, 0); return 0;
  }
  return code;
}

int xtob_get_text_4point(FigureContext* ctx, int index, double* x0, double* y0, double* x1, double* y1, double* x2,
                         double* y2, double* x3, double* y3) {
  double c[8] = {};
  text_box_exact(ctx, index, c, nullptr);
  double* out[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
  // Callers may pass null for coordinates they do not need.
  for (int i = 0; i < 8; ++i)
    if (out[i] != nullptr) *out[i] = c[i];
  return 0;
}

int xtob_get_oozappa_text_area(FigureContext* ctx, int index, double* corners, int type) {
  return text_box_rough(ctx, index, corners, type);
}
