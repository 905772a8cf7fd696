// Drawing text into a raster target: stroke-font text and face-table text
// against the raw cost of drawing the same strokes as plain lines. After
// timing, stroke text must paint the pixels the plain lines paint, and
// face-table text must put ink in each of its sixteen character cells.

#include "bench/checked_run.h"
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdlib>
#include <string>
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

// The strokes of the text in device units, as pairs of line ends.
std::vector<platform::DcPoint> stroke_ends(const Scene& scene) {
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
  return ends;
}

void draw_lines(platform::Dc& dc, const std::vector<platform::DcPoint>& ends) {
  for (std::size_t i = 0; i < ends.size(); i += 2) {
    dc.move_to(ends[i].x, ends[i].y);
    dc.line_to(ends[i + 1].x, ends[i + 1].y);
  }
}

// Pixels painted (not black) in the rectangle [x0, x1) x [y0, y1).
long ink(const QImage& image, int x0, int y0, int x1, int y1) {
  long count = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x) count += (image.pixel(x, y) & 0xFFFFFF) != 0;
  return count;
}

// Painted pixels of a with no painted pixel of b within one pixel.
long ink_apart(const QImage& a, const QImage& b) {
  long count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != 0 && ink(b, x - 1, y - 1, x + 2, y + 2) == 0) ++count;
  return count;
}

// Stroke text rounds its points its own way, so its strokes may lie a
// pixel off the plain lines, but no further.
void check_like_plain_lines(benchmark::State& state, Scene& scene) {
  Scene plain;
  draw_lines(plain.dc, stroke_ends(plain));
  const QImage& text = scene.dc.image();
  const QImage& lines = plain.dc.image();
  const long apart = ink_apart(text, lines) + ink_apart(lines, text);
  if (ink(lines, 0, 0, lines.width(), lines.height()) == 0 || apart > 0)
    bench::fail(state, ("the text lies " + std::to_string(apart) + " pixels off the plain lines").c_str());
}

void BM_StrokeText(benchmark::State& state) {
  app();
  Scene scene;
  for (auto _ : state) draw_ank_stroke_text(scene.ctx, &scene.dc, scene.text);
  check_like_plain_lines(state, scene);
  state.SetItemsProcessed(state.iterations() * (sizeof kText - 1));
}
BENCHMARK(BM_StrokeText);

// The same strokes, already in device units, drawn with move_to/line_to.
void BM_PlainLines(benchmark::State& state) {
  app();
  Scene scene;
  const std::vector<platform::DcPoint> ends = stroke_ends(scene);
  for (auto _ : state) draw_lines(scene.dc, ends);
  if (ends.size() != 2 * kStrokesPerGlyph * (sizeof kText - 1) || ink(scene.dc.image(), 0, 0, 800, 200) == 0)
    bench::fail(state, "the strokes were not drawn");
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
  // Per cell every cell holds a character; in one output the proportional
  // face sets the advance, so ink must reach from the first cell past the
  // middle of the run.
  const int cell = t.char_width + t.spacing;
  const int cells = static_cast<int>(sizeof kText - 1);
  for (int c = 0; c < cells; ++c) {
    const int left = t.anchor_x + c * cell;
    const bool wanted = t.res == 0 || c == 0 || c == cells / 2;
    const int right = t.res == 0 ? left + cell : 800;
    if (wanted && ink(scene.dc.image(), left, 0, right, 200) == 0) {
      bench::fail(state, ("no ink from character cell " + std::to_string(c)).c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * (sizeof kText - 1));
}
BENCHMARK(BM_FaceTableText)->Arg(1)->Arg(0);  // whole text in one output / per character cell

}  // namespace
