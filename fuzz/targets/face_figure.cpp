// Figure files walked as faces walk them: the first byte picks ".MPW",
// ".MPP" or ".DXF", the rest is the file; visible lines become face
// segments and texts stroke-font points.
#include <vector>

#include "fuzz/fuzz_input.h"
#include "scene/tree/xleaf.h"
#include "scene/figures/figure_walk.h"
#include "scene/figures/loaded_figure.h"
#include "scene/text/stroke_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool font_loaded = load_stroke_font(KOBU_STROKE_FONT_FOLDER) != nullptr;
  if (!font_loaded || size == 0) return 0;
  static const char* const kNames[] = {"input.MPW", "input.MPP", "input.DXF"};
  const std::string path = fuzz::write_scratch(kNames[data[0] % 3], data + 1, size - 1);
  LoadedFigure loaded(path.c_str());
  KobufigContext* figure = loaded.context();
  if (figure == nullptr) return 0;
  XLeaf face(nullptr, 2000);
  std::vector<ScenePoint> points;
  walk_figure(*figure, [&](const FigureElement& e) {
    if (e.kind == kFigureLine) {
      const int s = e.slot;
      face.AddFigureSegment(figure, {double(figure->c4[s]), double(figure->c5[s]), 10},
                            {double(figure->c6[s]), double(figure->c7[s]), 10}, 0);
    } else {
      XLeaf::AddFigureText(figure, e.slot, points);
    }
  });
  return 0;
}
