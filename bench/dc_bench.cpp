// Raster device context against QPainter doing the same work on the same
// image: 1-pixel lines (copy and XOR) and alternate-filled polygons.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <random>
#include <vector>

#include "platform/dc/raster_dc.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::vector<platform::DcPoint> random_points(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> x(0, kWidth - 1);
  std::uniform_int_distribution<int> y(0, kHeight - 1);
  std::vector<platform::DcPoint> points(static_cast<std::size_t>(n));
  for (auto& p : points) p = {x(rng), y(rng)};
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

void BM_DcLines(benchmark::State& state) {
  const auto points = random_points(2000, 1);
  platform::RasterDc dc(kWidth, kHeight);
  dc.set_rop2(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      dc.move_to(points[i].x, points[i].y);
      dc.line_to(points[i + 1].x, points[i + 1].y);
    }
    benchmark::DoNotOptimize(dc.image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DcLines)->Arg(platform::kRopCopyPen)->Arg(platform::kRopXorPen);

void BM_QPainterLines(benchmark::State& state) {
  const auto points = random_points(2000, 1);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 0));
  if (state.range(0) == platform::kRopXorPen) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
      painter.drawLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_QPainterLines)->Arg(platform::kRopCopyPen)->Arg(platform::kRopXorPen);

void BM_DcPolygonFill(benchmark::State& state) {
  const auto shapes = stars(100);
  platform::RasterDc dc(kWidth, kHeight);
  dc.select_object(platform::stock_object(platform::kStockNullPen));
  dc.select_object(platform::stock_object(platform::kStockGrayBrush));
  for (auto _ : state) {
    for (const auto& s : shapes) dc.polygon(s.data(), static_cast<int>(s.size()));
    benchmark::DoNotOptimize(dc.image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DcPolygonFill);

void BM_QPainterPolygonFill(benchmark::State& state) {
  const auto shapes = stars(100);
  std::vector<QPolygon> polygons;
  for (const auto& s : shapes) {
    QPolygon p;
    for (const auto& c : s) p << QPoint(c.x, c.y);
    polygons.push_back(p);
  }
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::gray);
  for (auto _ : state) {
    for (const auto& p : polygons) painter.drawPolygon(p, Qt::OddEvenFill);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_QPainterPolygonFill);

}  // namespace
