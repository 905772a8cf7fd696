// Drawing text into a raster target: stroke-font text and face-table text
// against the raw cost of drawing the same strokes as plain lines.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "figure2d/core/figure_handle.h"
#include "figure2d/draw/display_mapping.h"
#include "figure2d/core/pen_cache.h"
#include "figure2d/text/stroke_fonts.h"
#include "figure2d/draw/text_drawing.h"
#include "platform/dc/raster_dc.h"

namespace {

constexpr char kText[] = "ABCDEFGHIJKLMNOP";
constexpr int kStrokesPerGlyph = 8;

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "figure_text_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication application(argc, argv);
  return application;
}

// Ank glyph data with eight strokes (a star) for every capital letter.
std::vector<unsigned char> star_font() {
  std::vector<unsigned char> data(512, 0);
  for (int c = 'A'; c <= 'Z'; ++c) {
    const unsigned offset = static_cast<unsigned>(data.size());
    data[2 * c] = offset & 0xFF;
    data[2 * c + 1] = offset >> 8;
    data.push_back(kStrokesPerGlyph);
    for (int i = 0; i < kStrokesPerGlyph; ++i) {
      const double a = i * 3.141592653589793 / kStrokesPerGlyph;
      data.push_back(97);
      data.push_back(97);
      data.push_back(static_cast<unsigned char>(97 + 90 * std::cos(a)));
      data.push_back(static_cast<unsigned char>(97 + 90 * std::sin(a)));
    }
  }
  return data;
}

struct Scene {
  Scene() : handle(riru_open()), ctx(riru_lock(handle)), dc(800, 200), font(star_font()) {
    record.data = font.data();
    record.size = static_cast<int>(font.size());
    ctx->ank.link[0] = &record;
    ctx->dwxmin = ctx->dwymin = 0;
    ctx->dwxmax = 800;
    ctx->dwymax = 200;
    ctx->dvxmax = 800;
    ctx->dvymax = 200;
    select_pen(ctx, &dc, 0, 1, 1, 1, nullptr);
    text = StrokeText{kText, 10, 150, 40, 60, 6, 0, 0, 0, 0, 0, -1, 0};
  }
  ~Scene() {
    ctx->ank.link[0] = nullptr;
    release_pens(ctx);
    riru_unlock(handle);
    riru_close(handle);
  }
  FigureHandle handle;
  FigureContext* ctx;
  platform::RasterDc dc;
  std::vector<unsigned char> font;
  StrokeFontRecord record{};
  StrokeText text{};
};

void BM_StrokeText(benchmark::State& state) {
  app();
  Scene scene;
  for (auto _ : state) draw_ank_stroke_text(scene.ctx, &scene.dc, scene.text);
  state.SetItemsProcessed(state.iterations() * (sizeof kText - 1));
}
BENCHMARK(BM_StrokeText);

// The same strokes, already in device units, drawn with move_to/line_to.
void BM_PlainLines(benchmark::State& state) {
  app();
  Scene scene;
  std::vector<platform::DcPoint> ends;
  const StrokeText& t = scene.text;
  for (int c = 0; c < static_cast<int>(sizeof kText - 1); ++c) {
    const auto glyph = ank_glyph(&scene.record, static_cast<unsigned char>(kText[c]));
    for (int i = 0; i < glyph_strokes(glyph); ++i) {
      const Stroke s = glyph_stroke(glyph, i);
      const double left = t.x0 + c * (t.w + t.s);
      ends.push_back({static_cast<int>(left + s.x1 / 194.0 * t.w), static_cast<int>(t.y0 - s.y1 / 194.0 * t.h)});
      ends.push_back({static_cast<int>(left + s.x2 / 194.0 * t.w), static_cast<int>(t.y0 - s.y2 / 194.0 * t.h)});
    }
  }
  for (auto _ : state)
    for (std::size_t i = 0; i < ends.size(); i += 2) {
      scene.dc.move_to(ends[i].x, ends[i].y);
      scene.dc.line_to(ends[i + 1].x, ends[i + 1].y);
    }
  state.SetItemsProcessed(state.iterations() * (sizeof kText - 1));
}
BENCHMARK(BM_PlainLines);

void BM_FaceTableText(benchmark::State& state) {
  app();
  Scene scene;
  WindowsFontText t{};
  t.anchor_x = 10;
  t.anchor_y = 90;
  t.font_height = 60;
  t.char_width = 40;
  t.spacing = 6;
  t.color = 0xFFFFFF;
  t.text = kText;
  t.face = "Arial";
  t.background_mode = 1;
  t.res = state.range(0);
  t.kind = 5;
  for (auto _ : state) draw_windows_font_text(scene.ctx, &scene.dc, t);
  state.SetItemsProcessed(state.iterations() * (sizeof kText - 1));
}
BENCHMARK(BM_FaceTableText)->Arg(1)->Arg(0);  // whole text in one output / per character cell

}  // namespace
