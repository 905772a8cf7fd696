// Raster device context against the same work done otherwise on the same
// image: 1-pixel copy lines against QPainter, XOR lines against a plain
// Bresenham loop XOR-ing the image's words (QPainter's XOR composition is
// its slowest path, no fair anchor), alternate-filled stars against
// QPainter. Every picture is checked after timing: lines against a plain
// Bresenham drawing of the same lines, XOR lines for cancelling out after
// an even number of passes, the fill against QPainter's fill.
#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/dc/raster_dc.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLines = 1000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

std::vector<platform::DcPoint> random_points(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> x(0, kWidth - 1);
  std::uniform_int_distribution<int> y(0, kHeight - 1);
  std::vector<platform::DcPoint> points(static_cast<std::size_t>(n));
  for (auto& p : points) p = {x(rng), y(rng)};
  return points;
}

const std::vector<platform::DcPoint>& line_ends() {
  static const auto points = random_points(2 * kLines, 1);
  return points;
}

// Five-pointed stars of radius 150 spread over the image.
std::vector<std::vector<platform::DcPoint>> stars(int n) {
  std::vector<std::vector<platform::DcPoint>> out;
  const auto centres = random_points(n, 7);
  for (const auto& c : centres) {
    std::vector<platform::DcPoint> star;
    for (int k = 0; k < 5; ++k) {
      const double a = (90 + 144.0 * k) * 3.14159265358979 / 180;
      star.push_back({c.x + static_cast<int>(150 * std::cos(a)), c.y - static_cast<int>(150 * std::sin(a))});
    }
    out.push_back(star);
  }
  return out;
}

QImage black_image() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// Bresenham from a towards b, b itself left out as GDI leaves it; each
// pixel word goes through op.
template <class Op>
void plain_line(QImage& image, platform::DcPoint a, platform::DcPoint b, Op op) {
  auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  for (int x = a.x, y = a.y; x != b.x || y != b.y;) {
    op(bits[y * stride + x]);
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

void plain_xor_lines(QImage& image) {
  const auto& p = line_ends();
  for (std::size_t i = 0; i + 1 < p.size(); i += 2)
    plain_line(image, p[i], p[i + 1], [](std::uint32_t& w) { w ^= kWhite; });
}

const QImage& plain_copy_picture() {
  static const QImage image = [] {
    QImage out = black_image();
    const auto& p = line_ends();
    for (std::size_t i = 0; i + 1 < p.size(); i += 2)
      plain_line(out, p[i], p[i + 1], [](std::uint32_t& w) { w = 0xFF000000u | kWhite; });
    return out;
  }();
  return image;
}

const QImage& plain_xor_picture() {
  static const QImage image = [] {
    QImage out = black_image();
    plain_xor_lines(out);
    return out;
  }();
  return image;
}

bool painted(const QImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < kWidth && y < kHeight && (image.pixel(x, y) & 0xFFFFFF) != 0;
}

// Share of painted pixels of a with no painted pixel of b within one pixel.
double ink_apart(const QImage& a, const QImage& b) {
  long count = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!painted(a, x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = painted(b, x + dx, y + dy);
      count += !near;
    }
  return static_cast<double>(count) / (kWidth * kHeight);
}

// Share of pixels whose colour differs (alpha ignored).
double differing(const QImage& a, const QImage& b) {
  long count = 0;
  for (int y = 0; y < kHeight; ++y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
    for (int x = 0; x < kWidth; ++x) count += ((ra[x] ^ rb[x]) & 0xFFFFFFu) != 0;
  }
  return static_cast<double>(count) / (kWidth * kHeight);
}

// Repeated passes of XOR lines leave the black image after an even number,
// the one-pass picture after an odd one; copy lines leave the one-pass
// picture, pixel for pixel.
void check_lines(benchmark::State& state, const QImage& image, bool xor_pen) {
  const bool cancelled = xor_pen && state.iterations() % 2 == 0;
  const QImage& expected = cancelled ? black_image() : xor_pen ? plain_xor_picture() : plain_copy_picture();
  const double share = differing(image, expected);
  if (share > 0)
    bench::fail(state, ("the lines differ from the plain drawing in " + std::to_string(100 * share) + "% of pixels").c_str());
}

void BM_DcLines(benchmark::State& state) {
  const auto& points = line_ends();
  platform::RasterDc dc(kWidth, kHeight);
  platform::GdiHandle pen = platform::create_pen(platform::kPenSolid, 1, kWhite);
  dc.select_object(pen);
  const bool xor_pen = state.range(0) == platform::kRopXorPen;
  dc.set_rop2(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      dc.move_to(points[i].x, points[i].y);
      dc.line_to(points[i + 1].x, points[i + 1].y);
    }
    benchmark::DoNotOptimize(dc.image().constBits());
  }
  check_lines(state, dc.image(), xor_pen);
  dc.select_object(platform::stock_object(platform::kStockBlackPen));
  platform::delete_object(pen);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DcLines)->Arg(platform::kRopCopyPen)->Arg(platform::kRopXorPen);

void BM_QPainterLines(benchmark::State& state) {
  const auto& points = line_ends();
  QImage image = black_image();
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 0));
    for (auto _ : state) {
      for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        painter.drawLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
      benchmark::DoNotOptimize(image.constBits());
    }
  }
  // QPainter draws the end pixel and places its lines by its own rule: a
  // pixel off at most.
  const double share = ink_apart(image, plain_copy_picture()) + ink_apart(plain_copy_picture(), image);
  if (share > 0) bench::fail(state, ("QPainter's lines stray from the plain drawing in " + std::to_string(100 * share) + "% of pixels").c_str());
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_QPainterLines);

void BM_PlainXorLines(benchmark::State& state) {
  QImage image = black_image();
  for (auto _ : state) {
    plain_xor_lines(image);
    benchmark::DoNotOptimize(image.constBits());
  }
  check_lines(state, image, true);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainXorLines);

const std::vector<std::vector<platform::DcPoint>>& star_list() {
  static const auto list = stars(100);
  return list;
}

QImage qpainter_stars(int passes, benchmark::State* state) {
  std::vector<QPolygon> polygons;
  for (const auto& s : star_list()) {
    QPolygon p;
    for (const auto& c : s) p << QPoint(c.x, c.y);
    polygons.push_back(p);
  }
  QImage image = black_image();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x80, 0x80, 0x80));
  const auto pass = [&] {
    for (const auto& p : polygons) painter.drawPolygon(p, Qt::OddEvenFill);
  };
  if (state != nullptr)
    for (auto _ : *state) {
      pass();
      benchmark::DoNotOptimize(image.constBits());
    }
  for (int i = 0; i < passes; ++i) pass();
  painter.end();
  return image;
}

// Our fill and QPainter's may part on edge pixels only.
void check_stars(benchmark::State& state, const QImage& image) {
  static const QImage reference = qpainter_stars(1, nullptr);
  const double share = differing(image, reference);
  if (share > 0.01)
    bench::fail(state, ("the stars differ from QPainter's in " + std::to_string(100 * share) + "% of pixels").c_str());
}

void BM_DcPolygonFill(benchmark::State& state) {
  platform::RasterDc dc(kWidth, kHeight);
  dc.select_object(platform::stock_object(platform::kStockNullPen));
  dc.select_object(platform::stock_object(platform::kStockGrayBrush));
  for (auto _ : state) {
    for (const auto& s : star_list()) dc.polygon(s.data(), static_cast<int>(s.size()));
    benchmark::DoNotOptimize(dc.image().constBits());
  }
  check_stars(state, dc.image());
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DcPolygonFill);

void BM_QPainterPolygonFill(benchmark::State& state) {
  const QImage image = qpainter_stars(0, &state);
  check_stars(state, image);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_QPainterPolygonFill);

}  // namespace
