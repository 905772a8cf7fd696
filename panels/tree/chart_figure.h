#pragma once
// A page of the block chart as a figure of the figure engine, and the
// figure printed true to size on a printer page.

#include "figure2d/core/figure_context.h"
#include "panels/tree/block_chart.h"

namespace platform {
class Dc;
}

namespace tree {

inline constexpr int kChartLineLayer = 100;
inline constexpr int kChartTextLayer = 101;

// Plot scale 1, the A4 window in figure units and colour 4's fonts.
void prepare_chart_figure(FigureContext* ctx);
// The figure emptied and the page's lines and texts added.
void lay_out_chart_page(FigureContext* ctx, const ChartPage& page);
// One page drawn onto an open printer page: 1 mm of the chart prints as
// 1 mm, measured from the paper's edge.
void draw_chart_page(FigureContext* ctx, platform::Dc& page);

}  // namespace tree
