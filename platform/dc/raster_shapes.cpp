/*
 * Computes which pixels belong to lines, ellipses, arcs, polygons, flood fills and painter paths,
 * and writes them through a RasterCanvas, which applies the clip and the raster operation. Because
 * an operation such as XOR undoes itself when repeated, much of the code is arranged to touch a
 * pixel once per shape: lines omit their end pixel, and fills and paths are marked in a mask
 * first. Ellipses and arcs share one row walker, so their outlines coincide.
 */
#include "platform/dc/raster_shapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace platform {

// Lengths in pixels, alternately drawn and left out, beginning with a drawn one. The count must be
// even, because StyleWalker tells dash from gap by the parity of the index. An empty list means a
// solid line.
std::vector<int> dash_pattern(int pen_kind) {
  switch (pen_kind) {
    case kPenDash: return {18, 6};
    case kPenDot: return {3, 3};
    case kPenDashDot: return {9, 6, 3, 6};
    case kPenDashDotDot: return {9, 3, 3, 3, 3, 3};
    case kPenAlternate: return {1, 1};
    default: return {};
  }
}

namespace {

// Carries the position in the dash pattern from pixel to pixel and across the segments of a
// polyline, so dashes run on around corners. It keeps a reference to the style, which must outlive
// it.
class StyleWalker {
 public:
  explicit StyleWalker(const LineStyle& style) : style_(style) {}
  // Colour of the next pixel of the line, or none for a transparent gap.
  std::optional<std::uint32_t> next() {
    if (style_.dashes.empty()) return style_.color;
    // The state is taken before the step: with {3, 3} calls 1 to 3 give the colour, 4 to 6 the
    // gap, and 7 the colour again.
    const bool on = (index_ % 2) == 0;
    if (++count_ >= style_.dashes[index_]) {
      count_ = 0;
      index_ = (index_ + 1) % style_.dashes.size();
    }
    return on ? std::optional<std::uint32_t>(style_.color) : style_.gap;
  }
  void skip(long long pixels) {
    if (style_.dashes.empty() || pixels <= 0) return;
    // Whole periods change nothing, so only the remainder is walked: skipping 1000 pixels of {18,
    // 6} takes 1000 % 24 = 16 steps.
    long long period = 0;
    for (int d : style_.dashes) period += d;
    for (long long i = pixels % period; i > 0; --i) next();
  }

 private:
  const LineStyle& style_;
  std::size_t index_ = 0;
  int count_ = 0;
};

// Integer line stepping, where err decides whether x, y or both advance. The end pixel is left to
// the next segment unless last_pixel is set. From (0,0) to (3,1), err starts at 2 and the pixels
// are (0,0), (1,0) and (2,1).
void bresenham(RasterCanvas& canvas, DcPoint a, DcPoint b, bool last_pixel, StyleWalker& walker) {
  const int dx = std::abs(b.x - a.x);
  const int dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x;
  int y = a.y;
  while (x != b.x || y != b.y) {
    if (auto c = walker.next()) canvas.plot(x, y, *c);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  if (last_pixel)
    if (auto c = walker.next()) canvas.plot(x, y, *c);
}

// A line without its end pixel. Lines reaching far outside the canvas are
// cut to it first so that their cost stays bounded by the canvas.
void line(RasterCanvas& canvas, DcPoint a, DcPoint b, StyleWalker& walker) {
  constexpr int kMargin = 2;
  const DcRect& r = canvas.bounds();
  const auto near = [&](DcPoint p) {
    return p.x >= r.left - kMargin && p.x < r.right + kMargin && p.y >= r.top - kMargin && p.y < r.bottom + kMargin;
  };
  if (near(a) && near(b)) {
    bresenham(canvas, a, b, false, walker);
    return;
  }
  // Liang-Barsky against the canvas grown by the margin.
  const double x0 = a.x, y0 = a.y, ddx = static_cast<double>(b.x) - a.x, ddy = static_cast<double>(b.y) - a.y;
  double t0 = 0, t1 = 1;
  // Each pair holds the movement towards an edge and the distance left to it. A negative movement
  // enters the area and raises t0, a positive one leaves it and lowers t1, and zero runs parallel,
  // missing the area if the distance is negative. With the left limit at -2, a line from x -102 to
  // 98 gives -100 / -200, so t0 is 0.5 and it starts at x -2.
  const double edges[4][2] = {{-ddx, x0 - (r.left - kMargin)},
                              {ddx, (r.right + kMargin - 1) - x0},
                              {-ddy, y0 - (r.top - kMargin)},
                              {ddy, (r.bottom + kMargin - 1) - y0}};
  for (const auto& e : edges) {
    if (e[0] == 0) {
      if (e[1] < 0) return;
      continue;
    }
    const double t = e[1] / e[0];
    if (e[0] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return;
  }
  const DcPoint from{static_cast<int>(std::lround(x0 + t0 * ddx)), static_cast<int>(std::lround(y0 + t0 * ddy))};
  const DcPoint to{static_cast<int>(std::lround(x0 + t1 * ddx)), static_cast<int>(std::lround(y0 + t1 * ddy))};
  // Keep the dash phase: skip the pixels of the cut-off start.
  const long long skipped = std::max(std::llabs(static_cast<long long>(from.x) - a.x), std::llabs(static_cast<long long>(from.y) - a.y));
  // A line has one pixel per step along its longer axis, so the larger distance is the number of
  // pixels cut off.
  walker.skip(skipped);
  // When t1 is below 1 the cut point lies within the line and is not its end, so its pixel is
  // included.
  bresenham(canvas, from, to, t1 < 1, walker);
}

// Rows grow downwards, so y is negated to make angles grow counter-clockwise on the screen.
double angle_of(double x, double y, double cx, double cy) { return std::atan2(cy - y, x - cx); }

}  // namespace

void raster_polyline(RasterCanvas& canvas, const std::vector<DcPoint>& points, bool closed,
                     const LineStyle& style) {
  StyleWalker walker(style);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) line(canvas, points[i], points[i + 1], walker);
  // Closing a two-point line would only retrace it, and an XOR pen would erase most of it.
  if (closed && points.size() > 2) line(canvas, points.back(), points.front(), walker);
}

// Gives the first and last column of the ellipse in row y, both inclusive, or the default span for
// a row outside the box. Distances are measured between pixel centres: in a 4 by 4 box at the
// origin the centre is 1.5, so row 0 spans columns 1 to 2 and row 1 columns 0 to 3. The 1e-9 keeps
// rounding errors from dropping a pixel that lies right on the curve.
RowSpan ellipse_row(DcRect box, int y) {
  RowSpan span;
  const double width = static_cast<double>(box.right) - box.left;
  const double height = static_cast<double>(box.bottom) - box.top;
  if (width <= 0 || height <= 0 || y < box.top || y >= box.bottom) return span;
  const double cx = box.left + (width - 1) / 2.0;
  const double cy = box.top + (height - 1) / 2.0;
  const double v = (y - cy) / (height / 2.0);
  const double half = width / 2.0 * std::sqrt(std::max(0.0, 1.0 - v * v));
  span.first = std::max(static_cast<int>(std::ceil(cx - half - 1e-9)), box.left);
  span.last = std::min(static_cast<int>(std::floor(cx + half + 1e-9)), box.right - 1);
  return span;
}

namespace {

// Calls visit(x, y, on_edge) for every pixel of the ellipse on the canvas.
template <typename Visit>
void walk_ellipse(const RasterCanvas& canvas, DcRect box, Visit visit) {
  const DcRect& c = canvas.bounds();
  const int top = std::max(box.top, c.top);
  const int bottom = std::min(box.bottom, c.bottom);
  if (top >= bottom) return;
  // Taken from the ellipse and not from the clipped area, so a row cut by the clip rectangle is
  // not mistaken for the outline.
  RowSpan above = ellipse_row(box, top - 1);
  RowSpan here = ellipse_row(box, top);
  for (int y = top; y < bottom; ++y) {
    const RowSpan below = ellipse_row(box, y + 1);
    const int first = std::max(here.first, c.left);
    const int last = std::min(here.last, c.right - 1);
    for (int x = first; x <= last; ++x) {
      // A pixel is on the edge when it ends its row or has no ellipse pixel directly above or
      // below it. This closes the outline in the flat parts, where one row reaches several columns
      // beyond the next.
      const bool edge = x == here.first || x == here.last || x < above.first || x > above.last ||
                        x < below.first || x > below.last;
      visit(x, y, edge);
    }
    above = here;
    here = below;
  }
}

}  // namespace

void raster_ellipse(RasterCanvas& canvas, DcRect box, std::optional<std::uint32_t> fill,
                    std::optional<std::uint32_t> outline) {
  // Each pixel gets one colour only. Without an outline the edge pixels take the fill, and without
  // a fill the inside stays untouched.
  walk_ellipse(canvas, box, [&](int x, int y, bool edge) {
    if (edge && outline) {
      canvas.plot(x, y, *outline);
    } else if (fill) {
      canvas.plot(x, y, *fill);
    }
  });
}

void raster_arc(RasterCanvas& canvas, DcRect box, DcPoint start, DcPoint end, std::uint32_t color) {
  const double cx = box.left + (box.right - box.left - 1) / 2.0;
  const double cy = box.top + (box.bottom - box.top - 1) / 2.0;
  const double two_pi = 2 * std::numbers::pi;
  const double a0 = angle_of(start.x, start.y, cx, cy);
  // Adding two full turns keeps the value positive for fmod. From 90 degrees to 0 this is -90 +
  // 720, which leaves a sweep of 270 degrees counter-clockwise.
  double sweep = std::fmod(angle_of(end.x, end.y, cx, cy) - a0 + 2 * two_pi, two_pi);
  // Start and end in the same direction mean the whole ellipse, not an empty arc.
  if (sweep < 1e-12) sweep = two_pi;
  walk_ellipse(canvas, box, [&](int x, int y, bool edge) {
    if (!edge) return;
    const double a = std::fmod(angle_of(x, y, cx, cy) - a0 + 2 * two_pi, two_pi);
    if (a <= sweep + 1e-9) canvas.plot(x, y, color);
  });
}

void raster_polygon_fill(RasterCanvas& canvas, const std::vector<DcPoint>& points, bool winding,
                         std::uint32_t color) {
  if (points.size() < 3) return;
  struct Edge {
    int y0, y1;  // rows y0 <= y < y1 cross the edge
    double x0, slope;
    int direction;
  };
  std::vector<Edge> edges;
  edges.reserve(points.size());
  int top = points[0].y;
  int bottom = points[0].y;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const DcPoint& a = points[i];
    const DcPoint& b = points[(i + 1) % n];
    top = std::min(top, a.y);
    bottom = std::max(bottom, a.y);
    // Horizontal edges cross no row and would divide by zero in the slope.
    if (a.y == b.y) continue;
    const bool down = a.y < b.y;
    const double slope = static_cast<double>(b.x - a.x) / (b.y - a.y);
    const DcPoint& upper = down ? a : b;
    // Edges are stored from their upper end, and direction remembers which way they were drawn for
    // the winding rule. The lower row is exclusive, so a vertex joining two edges on its way down
    // is counted once.
    edges.push_back({upper.y, down ? b.y : a.y, static_cast<double>(upper.x), slope, down ? 1 : -1});
  }
  top = std::max(top, canvas.bounds().top);
  bottom = std::min(bottom, canvas.bounds().bottom);
  struct Crossing {
    double x;
    int direction;
  };
  std::vector<Crossing> crossings;
  crossings.reserve(edges.size());
  for (int y = top; y < bottom; ++y) {
    crossings.clear();
    for (const Edge& e : edges)
      if (y >= e.y0 && y < e.y1) crossings.push_back({e.x0 + (y - e.y0) * e.slope, e.direction});
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int count = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      // For two nested squares drawn the same way the count runs 1, 2, 1, 0 with winding, which
      // fills the middle, but 1, 2, 3, 4 without it, which leaves the middle open.
      count += winding ? crossings[i].direction : 1;
      const bool inside = winding ? count != 0 : (count % 2) == 1;
      if (!inside) continue;
      // Rounding both ends up makes the left bound inclusive and the right one exclusive:
      // crossings at 2.3 and 5.0 fill pixels 3 and 4. Neighbouring polygons with a common edge
      // thus share no pixels.
      const int x0 = static_cast<int>(std::ceil(crossings[i].x));
      const int x1 = static_cast<int>(std::ceil(crossings[i + 1].x));
      canvas.span(y, x0, x1, color);
    }
  }
}

bool raster_flood_fill(QImage& image, RasterCanvas& canvas, DcPoint seed, std::uint32_t color, bool border,
                       std::uint32_t fill) {
  if (!canvas.inside(seed.x, seed.y)) return false;
  const DcRect b = canvas.bounds();
  const auto pixel = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x] & 0xFFFFFFu;
  };
  // In border mode the area runs up to pixels of the given colour; otherwise it consists of the
  // pixels having that colour.
  const auto fillable = [&](int x, int y) { return border ? pixel(x, y) != color : pixel(x, y) == color; };
  if (!fillable(seed.x, seed.y)) return false;

  // Mark the whole area first, so raster operations that change the
  // pixels cannot make the fill run on.
  const int w = b.right - b.left;
  const int h = b.bottom - b.top;
  std::vector<std::uint8_t> marked(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const auto mark = [&](int x, int y) -> std::uint8_t& {
    return marked[static_cast<std::size_t>(y - b.top) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - b.left)];
  };
  std::vector<DcPoint> stack{seed};
  while (!stack.empty()) {
    const DcPoint p = stack.back();
    stack.pop_back();
    // A pixel can be pushed several times before its run is marked, so it is checked again when
    // taken off the stack.
    if (mark(p.x, p.y) || !fillable(p.x, p.y)) continue;
    int x0 = p.x;
    while (x0 > b.left && !mark(x0 - 1, p.y) && fillable(x0 - 1, p.y)) --x0;
    int x1 = p.x;
    while (x1 + 1 < b.right && !mark(x1 + 1, p.y) && fillable(x1 + 1, p.y)) ++x1;
    for (int x = x0; x <= x1; ++x) {
      mark(x, p.y) = 1;
      // Only the rows directly above and below are tried at the same column, so the fill does not
      // slip through diagonal gaps.
      for (int ny : {p.y - 1, p.y + 1}) {
        if (ny < b.top || ny >= b.bottom) continue;
        if (!mark(x, ny) && fillable(x, ny)) stack.push_back({x, ny});
      }
    }
  }
  // The marked pixels are painted in runs, now that the image no longer has to be read for the
  // search.
  for (int y = b.top; y < b.bottom; ++y) {
    int x = b.left;
    while (x < b.right) {
      if (!mark(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < b.right && mark(x, y)) ++x;
      canvas.span(y, start, x, fill);
    }
  }
  return true;
}

void raster_path(RasterCanvas& canvas, const QPainterPath& path, std::optional<QPen> pen, bool fill,
                 std::uint32_t color) {
  const DcRect b = canvas.bounds();
  if (b.right <= b.left || b.bottom <= b.top) return;
  // The bounding box ignores the stroke, so it is grown by the pen width on every side.
  const QRectF area = pen ? path.boundingRect().adjusted(-pen->widthF(), -pen->widthF(), pen->widthF(), pen->widthF())
                          : path.boundingRect();
  // Limiting the mask to the clip rectangle bounds its size however far the path reaches.
  const QRect box = area.toAlignedRect().intersected(QRect(b.left, b.top, b.right - b.left, b.bottom - b.top));
  if (box.isEmpty()) return;
  QImage mask(box.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  {
    // The inner block ends the painter before the mask is read.
    QPainter painter(&mask);
    // Without smoothing a pixel is either covered or not, as a raster operation has no partial
    // coverage.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-box.left(), -box.top());
    if (pen) {
      QPen white(*pen);
      white.setColor(Qt::white);
      painter.setPen(white);
    } else {
      painter.setPen(Qt::NoPen);
    }
    painter.setBrush(fill ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    painter.drawPath(path);
  }
  for (int y = 0; y < mask.height(); ++y) {
    const std::uint8_t* row = mask.constScanLine(y);
    for (int x = 0; x < mask.width(); ++x)
      if (row[x] >= 128) canvas.plot(box.left() + x, box.top() + y, color);
  }
}

}  // namespace platform
