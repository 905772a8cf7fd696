#pragma once
// The walk over a read figure's element store shared by the two ways a
// figure reaches a face (segments for the software view, stroke lists for
// the 3D model), and the figure's own numbers that place it.

#include <cstddef>
#include <functional>
#include <vector>

#include "common/geometry/scene_point.h"
#include "figure2d/include/kobufig.h"

enum FigureElementKind { kFigureLine = 2, kFigureSingleByteText = 5, kFigureDoubleByteText = 6 };

struct FigureElement {
  int slot;
  int kind;    // a FigureElementKind
  int colour;  // the element's colour number, numbers above 15 taken as 15
};

// Calls visit for every line and text element on a visible layer, from slot
// 0 up to the end mark (continuation and delimiter slots skipped), never
// past the store.
void walk_figure(KobufigContext& figure, const std::function<void(const FigureElement&)>& visit);

// The figure's plot scale (its drawing scale 1 : n); a value below 1e-8
// (unset or damaged) counts as 100.
double figure_plot_scale(const KobufigContext& figure);

// Gives a point buffer `step` more room whenever fewer than `margin`
// places remain.
void grow_points(std::vector<ScenePoint>& points, std::size_t margin, std::size_t step);
