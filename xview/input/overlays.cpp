// Texts drawn straight onto the main 3D window over its frame: the one-line
// status of a command, the help and report overlays and the shadow time.
// They stay until the next frame. The report counts what the model holds.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/draw/gdi_draw.h"
#include "common/files/calendar.h"
#include "common/geometry/small_geometry.h"
#include "platform/window/window_drawing.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/input/input_texts.h"

namespace {

constexpr double kTextHeight = 16.0;
constexpr double kLineStep = 19.0;
constexpr double kLeft = 10.0;
constexpr int kGreen = 0x00FF00;
constexpr int kReportColour = 0x004DFF;
constexpr int kOpaqueBack = 0x010000;

void draw_lines(platform::WindowHandle window, const std::vector<std::string>& lines, int colour) {
  platform::draw_on_window(window, [&](platform::Dc& dc) {
    for (std::size_t k = 0; k < lines.size(); ++k)
      gdi_text_out(&dc, lines[k].c_str(), kLeft, kLineStep * static_cast<double>(k + 1), kTextHeight, colour,
                   kGothic, kOpaqueBack, 0, 0);
  });
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

}  // namespace

void XView::DrawOverlayText(const char* text) {
  if (text == nullptr) return;
  platform::draw_on_window(main_window, [&](platform::Dc& dc) {
    gdi_text_out(&dc, text, kLeft, 0, kTextHeight, kGreen, kGothic, kOpaqueBack, 0, 0);
  });
}

void XView::DrawHelpOverlay() {
  draw_lines(main_window, std::vector<std::string>(kHelpLines.begin(), kHelpLines.end()), kGreen);
}

void XView::DrawReportOverlay() {
  const int* s = statistics;
  std::vector<std::string> lines{kReportHeader};
  const char* rows[] = {kReportTriangles, kReportFaces, kReportItems, kReportTrunks};
  // The counts come as (hidden, visible, really shown) per kind, kinds in
  // the order trunks, items, faces, triangles: the rows run backwards.
  for (int r = 0; r < 4; ++r) {
    const int* kind = s + 3 * (3 - r);
    const int hidden = kind[0], shown = kind[1], really = kind[2];
    lines.push_back(format(rows[r], shown, really, hidden, hidden + shown));
  }
  lines.push_back(format(kReportFrameTime, bridge ? bridge->LastDrawTime() : 0.0));
  lines.push_back(format(kReportPressTime, lbutton_seconds));
  lines.push_back(format(kReportRedrawTime, last_redraw_seconds));
  lines.push_back(format(kReportTotalTime, lbutton_total_seconds));
  lines.push_back(format(kReportEyeHeight, projection != nullptr ? projection->eye.z / 1000.0 : 0.0));
  draw_lines(main_window, lines, kReportColour);
}

std::string XView::ShadowTimeText(const char* pattern) const {
  int month = 0, day = 0, hour = 0, minute = 0;
  day_to_month_day(shadow.day, &month, &day);
  deg_to_deg_min(shadow.time_of_day, &hour, &minute);
  return format(pattern, month, day, hour, minute, shadow.north);
}

void XView::DrawShadowTimeText() { DrawOverlayText(ShadowTimeText(kShadowTimeFormat).c_str()); }

