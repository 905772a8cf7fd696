/*
 * Turns device-space drawing calls into pixel writes on a 32-bit image. Shapes take a canvas that
 * joins the clip rectangle with the current raster operation. Thin pens then go to the raster_
 * functions for exact pixels, while wide pens are built as painter paths and stroked through
 * raster_path. Text is painted directly by QPainter, and bitmaps and single pixels are written as
 * plain copies whatever the raster operation.
 */
#include "platform/dc/raster_dc.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/dc/arc_angles.h"
#include "platform/dc/gdi_text.h"
#include "platform/dc/raster_shapes.h"

namespace platform {
namespace {

Qt::PenCapStyle cap_of(int style) {
  switch (style & kPenEndCapMask) {
    case kPenEndCapSquare: return Qt::SquareCap;
    case kPenEndCapFlat: return Qt::FlatCap;
    default: return Qt::RoundCap;
  }
}

Qt::PenJoinStyle join_of(int style) {
  switch (style & kPenJoinMask) {
    case kPenJoinBevel: return Qt::BevelJoin;
    case kPenJoinMiter: return Qt::MiterJoin;
    default: return Qt::RoundJoin;
  }
}

// Reads one DIB pixel as 0x00RRGGBB; rows are bottom-up.
std::uint32_t dib_pixel(const DibHeader& h, const std::uint8_t* bits, int x, int top_down_y) {
  // A positive height means the last row is stored first: with height 10, top row 0 is read from
  // stored row 9. A negative height is stored top-down and read as is.
  const int row = h.height > 0 ? h.height - 1 - top_down_y : top_down_y;
  const std::size_t stride = dib_stride(h.width, h.bit_count);
  const std::uint8_t* p = bits + static_cast<std::size_t>(row) * stride;
  if (h.bit_count == 32) p += static_cast<std::size_t>(x) * 4;
  else p += static_cast<std::size_t>(x) * 3;
  // The bytes lie in the order blue, green, red; a fourth byte is ignored.
  return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
}

// Fills the rectangle's pixels, visiting only the rows on the canvas.
void fill_rows(RasterCanvas& c, DcRect r, std::uint32_t color) {
  // span() would reject rows off the canvas anyway, but a huge rectangle would still cost one call
  // per row.
  const int top = std::max(r.top, c.bounds().top);
  const int bottom = std::min(r.bottom, c.bounds().bottom);
  for (int y = top; y < bottom; ++y) c.span(y, r.left, r.right, color);
}

}  // namespace

// Sizes below 1 are raised to 1, as a QImage without area is null and has no rows to draw on.
RasterDc::RasterDc(int width, int height)
    : own_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32), image_(&own_) {
  own_.fill(Qt::black);
}

RasterDc::RasterDc(QImage* target) : image_(target) {
  // The canvas writes rows as 32-bit words, so any other format must be converted first. The
  // caller's image object itself is replaced by the converted one.
  if (image_->format() != QImage::Format_RGB32) *image_ = image_->convertToFormat(QImage::Format_RGB32);
}

DcSize RasterDc::device_size() const { return {image_->width(), image_->height()}; }

DcRect RasterDc::clip_bounds() const {
  DcRect r{0, 0, image_->width(), image_->height()};
  if (clip_) {
    r.left = std::max(r.left, clip_->left);
    r.top = std::max(r.top, clip_->top);
    r.right = std::min(r.right, clip_->right);
    r.bottom = std::min(r.bottom, clip_->bottom);
  }
  // A clip that misses the image gives an empty rectangle, not a negative one: clip 50..60 on a 40
  // wide image first yields 50..40, then 50..50.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

RasterCanvas RasterDc::canvas(int rop) const { return RasterCanvas(*image_, clip_bounds(), rop); }

bool RasterDc::wide_pen() const { return device_pen().width > 1; }

QPen RasterDc::qpen() const {
  const PenDesc pen = device_pen();
  // White is only a mask colour here; raster_path takes the real colour separately.
  QPen q(Qt::white);
  q.setWidth(pen.width);
  q.setCapStyle(cap_of(pen.style));
  q.setJoinStyle(join_of(pen.style));
  return q;
}

void RasterDc::dev_polyline(const std::vector<DcPoint>& points, bool closed) {
  if (pen_.is_null() || points.size() < 2) return;
  RasterCanvas c = canvas();
  if (wide_pen()) {
    // All segments form one path so that each pixel is drawn once; stroked singly, they would
    // overlap at the joints and an XOR pen would cancel itself there.
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
    if (closed) path.closeSubpath();
    raster_path(c, path, qpen(), false, image_rgb(pen_.color));
    return;
  }
  LineStyle style;
  style.color = image_rgb(pen_.color);
  style.dashes = dash_pattern(pen_.kind());
  // With an opaque background the gaps are painted too; otherwise gap stays empty and those pixels
  // are left alone.
  if (bk_mode_ == kBkOpaque && !style.dashes.empty()) style.gap = image_rgb(bk_color_);
  raster_polyline(c, points, closed, style);
}

void RasterDc::dev_rectangle(DcRect r) {
  RasterCanvas c = canvas();
  if (pen_.is_null()) {
    // Without a pen the filled area is one pixel smaller each way.
    if (!brush_.hollow) fill_rows(c, {r.left, r.top, r.right - 1, r.bottom - 1}, image_rgb(brush_.color));
    return;
  }
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  if (wide_pen()) {
    if (!brush_.hollow) fill_rows(c, r, image_rgb(brush_.color));
    QPainterPath path;
    // The path runs through the centres of the border pixels: a rectangle 0..10 gives 0.5..9.5, as
    // right and bottom are exclusive.
    path.addRect(QRectF(r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1));
    QPen pen = qpen();
    pen.setJoinStyle(Qt::MiterJoin);
    raster_path(c, path, pen, false, image_rgb(pen_.color));
    return;
  }
  // The fill leaves out the border pixels, so a raster operation does not hit them once for the
  // brush and again for the pen.
  if (!brush_.hollow) fill_rows(c, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, image_rgb(brush_.color));
  const int right = r.right - 1;
  const int bottom = r.bottom - 1;
  dev_polyline({{r.left, r.top}, {right, r.top}, {right, bottom}, {r.left, bottom}}, true);
  // A rectangle of one pixel has four sides of zero length, which draw nothing, so its pixel is
  // plotted here.
  if (r.left == right || r.top == bottom) c.plot(right, bottom, image_rgb(pen_.color));
}

void RasterDc::dev_ellipse(DcRect r) {
  RasterCanvas c = canvas();
  std::optional<std::uint32_t> fill;
  if (!brush_.hollow) fill = image_rgb(brush_.color);
  if (wide_pen()) {
    // The fill covers the edge pixels as well, and the wide stroke then goes over them.
    if (fill) raster_ellipse(c, r, fill, std::nullopt);
    QPainterPath path;
    path.addEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1));
    raster_path(c, path, qpen(), false, image_rgb(pen_.color));
    return;
  }
  std::optional<std::uint32_t> outline;
  if (!pen_.is_null()) outline = image_rgb(pen_.color);
  raster_ellipse(c, r, fill, outline);
}

void RasterDc::dev_arc(DcRect r, DcPoint start, DcPoint end) {
  if (pen_.is_null()) return;
  RasterCanvas c = canvas();
  if (!wide_pen()) {
    raster_arc(c, r, start, end, image_rgb(pen_.color));
    return;
  }
  const QRectF box(r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
  const ArcAngles angles = arc_angles(box, start, end);
  QPainterPath path;
  path.arcMoveTo(box, angles.start_degrees);
  path.arcTo(box, angles.start_degrees, angles.sweep_degrees);
  raster_path(c, path, qpen(), false, image_rgb(pen_.color));
}

void RasterDc::dev_polygon(const std::vector<DcPoint>& points) {
  RasterCanvas c = canvas();
  if (!brush_.hollow) raster_polygon_fill(c, points, fill_mode_ == kFillWinding, image_rgb(brush_.color));
  dev_polyline(points, true);
}

bool RasterDc::dev_flood_fill(DcPoint seed, ColorRef color, int type) {
  if (brush_.hollow) return false;
  RasterCanvas c = canvas();
  // The color argument only steers where the fill stops or spreads; the paint itself is the brush
  // colour.
  return raster_flood_fill(*image_, c, seed, image_rgb(color), type == kFloodBorder, image_rgb(brush_.color));
}

void RasterDc::dev_set_pixel(DcPoint p, ColorRef color) { canvas(kRopCopyPen).plot(p.x, p.y, image_rgb(color)); }

ColorRef RasterDc::dev_get_pixel(DcPoint p) const {
  // Reading obeys the clip rectangle too, so a pixel outside it is invalid even if the image has
  // it.
  if (!canvas().inside(p.x, p.y)) return kInvalidColor;
  return colorref_of(reinterpret_cast<const std::uint32_t*>(image_->constScanLine(p.y))[p.x]);
}

void RasterDc::dev_text(DcPoint origin, const LogFont& font, std::string_view text) {
  QPainter painter(image_);
  const DcRect b = clip_bounds();
  // The painter bypasses the canvas, so the clip rectangle has to be set on it separately.
  painter.setClipRect(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top));
  std::optional<QColor> background;
  if (bk_mode_ == kBkOpaque) background = qcolor_of(bk_color_);
  paint_gdi_text(painter, origin, font, text, qcolor_of(text_color_), background, false);
}

int RasterDc::dev_dib(DcRect dest, DcRect src, const DibHeader& header, const std::uint8_t* bits) {
  if (header.bit_count != 24 && header.bit_count != 32) return 0;
  const int w = dest.right - dest.left;
  const int h = dest.bottom - dest.top;
  const int sw = src.right - src.left;
  const int sh = src.bottom - src.top;
  const int dib_h = std::abs(header.height);
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  RasterCanvas c = canvas(kRopCopyPen);
  const DcRect& b = c.bounds();
  int rows = 0;
  for (int y = 0; y < h; ++y) {
    // Picks the source row by proportion, rounding down: 100 source rows on 50 target rows map y 3
    // to row 6. The product is formed in 64 bits so large sizes cannot overflow.
    const int sy = src.top + static_cast<int>(static_cast<long long>(y) * sh / h);
    if (sy < 0 || sy >= dib_h) continue;
    // Counted before the clip test, so the result tells how many target rows had source data, not
    // how many were visible.
    ++rows;
    if (dest.top + y < b.top || dest.top + y >= b.bottom) continue;
    // Starts at the first visible column: with dest.left -20 and a clip from 0, x begins at 20 and
    // the scaling stays in step.
    const int x_first = std::max(0, b.left - dest.left);
    const int x_end = std::min(w, b.right - dest.left);
    for (int x = x_first; x < x_end; ++x) {
      const int sx = src.left + static_cast<int>(static_cast<long long>(x) * sw / w);
      if (sx < 0 || sx >= header.width) continue;
      c.plot(dest.left + x, dest.top + y, dib_pixel(header, bits, sx, sy));
    }
  }
  return rows;
}

}  // namespace platform
