/*
 * Steps through a figure's slots and hands each drawable element to a callback, which reads the
 * coordinates from the figure itself by slot number. The scale fallback and the buffer growth
 * serve the code that places and collects those elements.
 */
#include "scene/figures/figure_walk.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kEndCode = -1;
constexpr int kLastColourNumber = 15;
constexpr double kLeastPlotScale = 1e-8;
constexpr double kDefaultPlotScale = 100;

}  // namespace

void walk_figure(KobufigContext& figure, const std::function<void(const FigureElement&)>& visit) {
  if (figure.c1 == nullptr || figure.c3 == nullptr) return;
  for (int slot = 0; slot <= figure.mat; ++slot) {
    // The low 16 bits are read as signed, so 0xFFFF becomes -1, the end mark.
    const int code = static_cast<std::int16_t>(figure.c1[slot] & 0xFFFF);
    if (code == kEndCode) break;
    if (code < 0) continue;  // continuation or delimiter
    const int layer = code & 0xFF;
    const int kind = code >> 8;
    if (figure.disp_layer[layer] == 0) continue;
    if (kind != kFigureLine && kind != kFigureSingleByteText && kind != kFigureDoubleByteText) continue;
    // Callers index pen tables and buckets with this number, hence the cap: 0x12 (18) becomes 15.
    const int colour = std::min((figure.c3[slot] >> 8) & 0xFF, kLastColourNumber);
    visit(FigureElement{slot, kind, colour});
  }
}

double figure_plot_scale(const KobufigContext& figure) {
  // A NaN fails the comparison and so also gives 100.
  return figure.print_scale >= kLeastPlotScale ? figure.print_scale : kDefaultPlotScale;
}

void grow_points(std::vector<ScenePoint>& points, std::size_t margin, std::size_t step) {
  if (points.size() + margin >= points.capacity()) points.reserve(points.capacity() + step);
}
