// Laying out stroke-font text into a stroke list: a 2,400-byte text of
// kanji and kana, against the raw cost of copying the same glyph bytes out
// of the font into points.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scene/text/stroke_font.h"
#include "scene/text/stroke_list_store.h"

namespace {

// Kanji, hiragana and katakana in turn (Shift-JIS), 2,400 bytes.
std::string mixed_text() {
  static const char* const kPieces[] = {"\x93\xFA", "\x96\x7B", "\x82\xCC", "\x83\x4A", "\x8C\xEA",
                                        "\x95\xB6", "\x8E\x9A", "\x82\xA0", "\x83\x65", "\x8A\xBF"};
  std::string text;
  for (int i = 0; text.size() < 2400; ++i) text += kPieces[i % 10];
  return text;
}

void require_font() {
  if (load_stroke_font(KOBU_STROKE_FONT_FOLDER) == nullptr) std::abort();
}

void BM_AddStrokeTextLines(benchmark::State& state) {
  require_font();
  const std::string text = mixed_text();
  StrokeListStore store;
  std::int64_t strokes = 0;
  for (auto _ : state) {
    const int index = store.AddStrokeTextLines(text.c_str(), 0.9, 0, 0, 0, 90, 90, 0, 108, 100, 200, 300, 10, 20,
                                               30, 0, nullptr);
    strokes += store.list(index).point_count / 2;
    benchmark::DoNotOptimize(store.list(index).points.data());
    store.FreeStrokeLists();
  }
  state.counters["strokes/s"] = benchmark::Counter(static_cast<double>(strokes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddStrokeTextLines);

// The raw reference: the glyphs' values copied into untransformed points.
void BM_CopyGlyphValues(benchmark::State& state) {
  require_font();
  const std::string text = mixed_text();
  std::vector<double> values(kKanjiLineValues);
  std::vector<ScenePoint> points;
  std::int64_t strokes = 0;
  for (auto _ : state) {
    points.clear();
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      const char character[3] = {text[i], text[i + 1], 0};
      const int n = get_kanji_line(character, values.data());
      for (int k = 0; k < n; ++k) {
        points.push_back({values[4 * k], values[4 * k + 1], 0});
        points.push_back({values[4 * k + 2], values[4 * k + 3], 0});
      }
    }
    strokes += static_cast<std::int64_t>(points.size() / 2);
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["strokes/s"] = benchmark::Counter(static_cast<double>(strokes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CopyGlyphValues);

}  // namespace
