// Drawing a figure of 100,000 lines, arcs and texts into a 2000 x 2000
// raster through the figure engine, against the raw device calls that draw
// the same shapes at the same device coordinates. After timing, each side's
// picture must show ink within a pixel of every line's middle, and the
// engine must report every pass complete.
#include "bench/checked_run.h"
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "figure2d/draw/add_elements.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/geometry/extents.h"
#include "platform/dc/raster_dc.h"

namespace {

constexpr int kElements = 100000;
constexpr int kDevice = 2000;
constexpr double kModel = 20000;  // model units shown across the raster: scale 0.1

struct Shape {
  int kind;  // 2 line, 3 arc, 5 text
  double a, b, c, d;
};

void ensure_gui() {
  static int argc = 1;
  static char name[] = "figure_draw_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

// 50 % lines, 30 % arcs, 20 % texts, spread over the model window.
std::vector<Shape> make_shapes() {
  std::mt19937 rng(16);
  std::uniform_real_distribution<double> pos(0, kModel), len(-400, 400), rad(50, 400), ang(0, 360);
  std::vector<Shape> shapes;
  shapes.reserve(kElements);
  for (int i = 0; i < kElements; ++i) {
    const int pick = i % 10;
    const double x = pos(rng), y = pos(rng);
    if (pick < 5) shapes.push_back({2, x, y, x + len(rng), y + len(rng)});
    else if (pick < 8) shapes.push_back({3, x, y, rad(rng), ang(rng)});
    else shapes.push_back({5, x, y, 0, 0});
  }
  return shapes;
}

// Lines whose middle, mapped to the device, has no ink within a pixel.
template <class Map>
int unseen_lines(const QImage& image, const std::vector<Shape>& shapes, Map to_device) {
  int unseen = 0;
  for (const Shape& s : shapes) {
    if (s.kind != 2) continue;
    const auto [x, y] = to_device((s.a + s.c) / 2, (s.b + s.d) / 2);
    if (x < 1 || y < 1 || x >= kDevice - 1 || y >= kDevice - 1) continue;
    bool ink = false;
    for (int dy = -1; dy <= 1 && !ink; ++dy)
      for (int dx = -1; dx <= 1 && !ink; ++dx) ink = (image.pixel(x + dx, y + dy) & 0xFFFFFF) != 0;
    unseen += !ink;
  }
  return unseen;
}

void check_lines_seen(benchmark::State& state, int unseen) {
  if (unseen > 0) bench::fail(state, (std::to_string(unseen) + " lines left no ink").c_str());
}

void BM_FigureDraw(benchmark::State& state) {
  ensure_gui();
  FigureHandle handle = riru_open();
  FigureContext* ctx = riru_lock(handle);
  for (const Shape& s : make_shapes()) {
    if (s.kind == 2) xtob_set_line(ctx, nullptr, 13, -1, s.a, s.b, s.c, s.d, 1, 1, 2, 1);
    else if (s.kind == 3) xtob_set_arc(ctx, nullptr, 13, -1, s.a, s.b, s.c, s.d, s.d + 90, 1, 1, 3, 1);
    else xtob_set_text(ctx, nullptr, 13, -1, "KOBU", -1, s.a, s.b, 120, 200, 0, 0, 0, 0, 1, 1, 4, 1);
  }
  xtob_make_window_d(ctx, 0, 0, 0, kModel, kModel, 0, 0, kDevice, kDevice);
  platform::RasterDc dc(kDevice, kDevice);
  int complete = 1;
  for (auto _ : state) complete &= xtob_gdisp(ctx, &dc, 0, 13, 0);
  if (complete != 1) bench::fail(state, "a drawing pass stopped");
  check_lines_seen(state, unseen_lines(dc.image(), make_shapes(), [&](double x, double y) {
                     return std::pair{xtob_fn_mcx(ctx, x), xtob_fn_mcy(ctx, y)};
                   }));
  state.SetItemsProcessed(state.iterations() * kElements);
  riru_unlock(handle);
  riru_close(handle);
}
BENCHMARK(BM_FigureDraw)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same shapes straight to the device: no store walk, clipping, pens or layout.
void BM_RawDeviceCalls(benchmark::State& state) {
  ensure_gui();
  const std::vector<Shape> shapes = make_shapes();
  platform::RasterDc dc(kDevice, kDevice);
  platform::GdiHandle pen = platform::create_pen(platform::kPenSolid, 1, 0x0000FF);
  dc.select_object(pen);
  dc.select_object(platform::stock_object(platform::kStockNullBrush));
  dc.set_bk_mode(platform::kBkTransparent);
  dc.set_text_color(0x0000FF);
  platform::LogFont lf;
  lf.height = 20;
  lf.width = 12;
  platform::GdiHandle font = platform::create_font(lf);
  dc.select_object(font);
  const double k = kDevice / kModel;
  for (auto _ : state) {
    for (const Shape& s : shapes) {
      const int x = static_cast<int>(s.a * k), y = static_cast<int>(s.b * k);
      if (s.kind == 2) {
        dc.move_to(x, y);
        dc.line_to(static_cast<int>(s.c * k), static_cast<int>(s.d * k));
      } else if (s.kind == 3) {
        const int r = static_cast<int>(s.c * k);
        const double a0 = s.d * M_PI / 180, a1 = (s.d + 90) * M_PI / 180;
        dc.arc(x - r, y - r, x + r + 1, y + r + 1, x + static_cast<int>(r * std::cos(a0)),
               y - static_cast<int>(r * std::sin(a0)), x + static_cast<int>(r * std::cos(a1)),
               y - static_cast<int>(r * std::sin(a1)));
      } else {
        dc.text_out(x, y - 20, "KOBU");
      }
    }
  }
  check_lines_seen(state, unseen_lines(dc.image(), shapes, [&](double x, double y) {
                     return std::pair{static_cast<int>(x * k), static_cast<int>(y * k)};
                   }));
  state.SetItemsProcessed(state.iterations() * kElements);
  dc.select_object(platform::stock_object(platform::kStockSystemFont));
  platform::delete_object(font);
}
BENCHMARK(BM_RawDeviceCalls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
