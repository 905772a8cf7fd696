/*
 * Turns a chart page from millimetres into figure elements and draws them on a printer page at
 * true size. prepare_chart_figure must run first, as it sets the scale, window and fonts the other
 * two work with. Each page is then laid out and drawn in turn, the layout replacing the page
 * before it. Drawing shifts the window for the printer's margins and puts it back, so the shifts
 * do not add up.
 */
#include "panels/tree/chart_figure.h"

#include <cstring>

#include "figure2d/core/figure_store.h"
#include "figure2d/draw/add_elements.h"
#include "figure2d/draw/figure_drawing.h"
#include "figure2d/settings/named_commands.h"
#include "platform/dc/dc.h"
#include "platform/dc/gdi_types.h"

namespace tree {
namespace {

constexpr int kLineGroup = 1270;
constexpr int kTextGroup = 1280;
constexpr int kLineColour = 1;
constexpr int kTextColour = 4;
constexpr int kStyle = 1;
constexpr int kPrinterDevice = 1;
constexpr int kRop = platform::kRopCopyPen;
// Millimetres per figure unit: the engine keeps coordinates in micrometres.
constexpr double kFigureUnit = 0.001;

template <std::size_t N>
void set_face(char (&face)[N], const char* name) {
  // strncpy writes no terminator when the name fills the field, so the last byte is set
  // separately.
  std::strncpy(face, name, N - 1);
  face[N - 1] = '\0';
}

}  // namespace

void prepare_chart_figure(FigureContext* ctx) {
  ctx->plot_scale = 1;
  const double unit = kFigureUnit;
  ctx->dwxmin = 0;
  ctx->dwymin = 0;
  ctx->dwxmax = kPageWidth / unit;
  ctx->dwymax = kPageHeight / unit;
  set_face(ctx->ank.face[kTextColour], "arial");
  ctx->ank.kind[kTextColour] = kWindowsFont;
  // "ＭＳ Ｐゴシック", Shift-JIS.
  set_face(ctx->kanji.face[kTextColour], "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e");
  ctx->kanji.kind[kTextColour] = kWindowsFont;
}

void lay_out_chart_page(FigureContext* ctx, const ChartPage& page) {
  // The end marker goes in before anything is added, so the previous page's elements do not stay
  // in the figure.
  ctx->c1[0] = kEndMarker;
  const double unit = kFigureUnit;
  // Each call's negated result is the slot for the next call; the texts carry on from where the
  // lines stopped.
  int slot = 0;
  for (const ChartLine& l : page.lines)
    slot = -xtob_set_line(ctx, nullptr, kRop, slot, l.x1 / unit, l.y1 / unit, l.x2 / unit, l.y2 / unit,
                          kChartLineLayer, kLineGroup, kLineColour, kStyle);
  const double size = kChartTextSize / unit;
  for (const ChartText& t : page.texts)
    slot = -xtob_set_text(ctx, nullptr, kRop, slot, t.text.c_str(), -1, t.x / unit, t.y / unit, size, size, 0, 0, 0,
                          t.base_point, kChartTextLayer, kTextGroup, kTextColour, kStyle);
}

void draw_chart_page(FigureContext* ctx, platform::Dc& page) {
  const double dpi = page.device_caps(platform::kCapLogPixelsX);
  const double unit = kFigureUnit;
  // Device pixels become millimetres: 100 pixels at 600 dpi are 4.23 mm, which moves the window by
  // about 4233 units. Without this shift the chart would be measured from the printable area
  // instead of the paper's edge.
  const double offset_x = page.device_caps(platform::kCapPhysicalOffsetX) * 25.4 / dpi;
  const double offset_y = page.device_caps(platform::kCapPhysicalOffsetY) * 25.4 / dpi;
  const double saved_x = ctx->dwxmin, saved_y = ctx->dwymin;
  const int saved_device = ctx->print_device;
  ctx->dwxmin += offset_x / unit;
  ctx->dwymin += offset_y / unit;
  ctx->dvxmin = 0;
  ctx->dvymin = 0;
  ctx->dvxmax = page.device_caps(platform::kCapHorzRes);
  ctx->dvymax = page.device_caps(platform::kCapVertRes);
  // Pixels per figure unit: at 600 dpi and plot scale 1 this is about 0.0236, so the 1000 units of
  // a millimetre cover 23.6 pixels.
  ctx->disp_bscale = unit / ctx->plot_scale / 25.4 * dpi;
  ctx->print_device = kPrinterDevice;
  std::memcpy(ctx->pen_color, ctx->print_pen_color, sizeof ctx->pen_color);
  xtob_function(ctx, "Delete_Pen", 0, nullptr);
  ctx->back_color = 0xFFFFFF;
  page.set_bk_mode(platform::kBkTransparent);
  xtob_gdisp(ctx, &page, 0, kRop, 1);
  ctx->dwxmin = saved_x;
  ctx->dwymin = saved_y;
  ctx->print_device = saved_device;
}

}  // namespace tree
