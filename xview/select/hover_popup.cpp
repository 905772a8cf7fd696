// The pop-up next to the mouse with the comment of the item under it or
// the attribute table of its trunk, placed inside the monitor's work area.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/draw/desktop.h"
#include "common/draw/gdip_text.h"
#include "common/draw/gdi_draw.h"
#include "platform/dc/raster_dc.h"
#include "platform/window/window_drawing.h"
#include "platform/window/window_opacity.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/select/pick_point.h"
#include "xview/select/window_origin.h"

namespace {

// Shows a text beside the mouse for the item under a window point and takes it down once the
// picture beneath no longer fits. The item's comment or its trunk's attribute table becomes the
// text, which is then measured, placed, painted and shown. The item last hovered is remembered, so
// moving the mouse within it does no new work. The camera and point of the last pop-up are kept
// too, and a later check compares them with the current view.
constexpr int kCommentKind = 1;
constexpr int kAttributeKind = 2;
constexpr int kFaceDistance = 16;  // from the mouse, across
constexpr int kDownDistance = 32;
constexpr int kEdgeGap = 10;
constexpr int kValueColumn = 40;
constexpr int kSystemRows = 10;
// "ＭＳ ゴシック": font names are given in CP932 like every other text.
constexpr const char* kPopupFace = "\x82l\x82r \x83S\x83V\x83" "b\x83N";
constexpr int kTopLeftAlign = 8;
constexpr int kFilledRect = 2;
constexpr int kCopyPen = 13;

// Line gap and font height before comment_scale is applied.
struct HoverLook {
  int gap;
  int height;
};

// Puts the camera into one array so that two cameras compare with a single ==. The comparison is
// exact, so the smallest change counts as a move; a null projection gives all zeros.
std::array<double, 10> camera_of(const ViewProjection* p) {
  if (p == nullptr) return {};
  return {p->eye.x,   p->eye.y, p->eye.z,          p->look_at.x,       p->look_at.y,
          p->look_at.z, p->roll, p->window_height, double(p->screen_width), double(p->screen_height)};
}

}  // namespace

XLeaves* XView::ShowHoverText(std::int64_t point, int kind) {
  XLeaves* item = ItemAtPoint(point);
  if (kind == 0 || item == nullptr) {
    HideHoverPopup();
    // With kind 0 the caller still learns which item is under the point, only without a pop-up.
    return kind == 0 ? item : nullptr;
  }
  // The pop-up stays where it first appeared while the mouse remains on the same item.
  if (item == comment_object) return item;
  comment_object = item;
  std::string text;
  HoverLook look{0, 0};
  if (kind == kCommentKind) {
    const char* comment = item->record().comment;
    text = comment != nullptr ? comment : "";
    look = {3, 24};
  } else if (kind == kAttributeKind) {
    text = TrunkAttributeText(item->owner);
    look = {2, 16};
  }
  if (text.empty()) {
    HideHoverPopup();
    return item;
  }
  const double scale = comment_scale;
  // Adding 0.5 rounds to the nearest whole pixel: at scale 1.5 a comment's gap of 3 becomes 5 and
  // its height of 24 becomes 36.
  ShowHoverPopup(text.c_str(), point, static_cast<int>(look.gap * scale + 0.5),
                 static_cast<int>(look.height * scale + 0.5), 8);
  return item;
}

void XView::ShowHoverPopup(const char* text, std::int64_t point, int line_gap, int font_height, int margin) {
  int longest = 0, lines = 0;
  // Without a device context this call serves to measure: it gives the longest line and the line
  // count that the size below is built from.
  gdip_draw_text_lines(nullptr, text, 0, 0, font_height, 0, kPopupFace, -1, line_gap, &longest, &lines, kTopLeftAlign,
                       0, 0, nullptr, 0);
  // A column counts as half the font height. With longest 20, height 24 and margin 8 the width is
  // 24 * 12 + 16 = 304.
  const int width = static_cast<int>(std::lround((longest + 4) * (font_height / 2.0) + 2 * margin));
  const int height = static_cast<int>(std::lround(static_cast<double>(line_gap + font_height) * lines + 2 * margin));
  const platform::DcPoint origin = window_screen_origin(main_window);
  // The point is relative to the window, while the work area and the pop-up's place are in screen
  // coordinates.
  const platform::DcPoint mouse{pick_point_x(point) + origin.x, pick_point_y(point) + origin.y};
  platform::DcRect area{};
  monitor_work_area(mouse, &area);
  int x = mouse.x + kFaceDistance;
  int y = mouse.y + kDownDistance;
  // First try the other side of the mouse, and only then push the pop-up back from the edge. With
  // the mouse at 1800, width 304 and a right edge of 1920, 1816 + 304 + 10 is too far, so x
  // becomes 1800 - 304 - 16 = 1480.
  if (x + width + kEdgeGap > area.right) x = mouse.x - width - kFaceDistance;
  if (y + height + kDownDistance > area.bottom) y = mouse.y - height - kDownDistance;
  if (x + width + kEdgeGap > area.right) x = area.right - width - kEdgeGap;
  x = std::max(x, kEdgeGap);
  if (y + height + kDownDistance > area.bottom) y = area.bottom - height - kDownDistance;
  y = std::max(y, kEdgeGap);
  hover_place = {x, y, width, height};
  hover_camera = camera_of(projection);
  hover_point = point;
  comment_text = text;

  const int paper = hover_dark != 0 ? 0x000000 : 0xFFFFFF;
  const int ink = hover_dark != 0 ? 0xFFFFFF : 0x000000;
  // One painter serves both the kept picture and the window, so the two cannot differ. The
  // rectangle reaches one pixel past each side, which puts its outline outside the picture.
  const auto paint = [&](platform::Dc* dc) {
    gdi_line_or_rect_rop(dc, -1, -1, width + 2, height + 2, paper, kFilledRect, kCopyPen);
    gdip_draw_text_lines(dc, text, margin, margin, font_height, ink, kPopupFace, -1, line_gap, nullptr, nullptr,
                         kTopLeftAlign, 0, 0, nullptr, 0);
  };
  hover_picture = std::make_unique<platform::RasterDc>(std::max(width, 1), std::max(height, 1));
  paint(hover_picture.get());
  // The window takes its picture at its new place before it shows; a dark
  // pop-up is partly see-through.
  platform::move_window(comment_window, {x, y, width, height});
  hover_opacity = hover_dark != 0 ? 200 : 255;
  platform::set_window_alpha(comment_window, hover_opacity);
  platform::draw_on_window(comment_window, [&](platform::Dc& dc) { paint(&dc); });
  platform::show_window(comment_window, true);
}

void XView::HideHoverOverNewPicture() {
  if (!platform::is_visible(comment_window)) return;
  // The item is looked up again only when the camera is unchanged, since a moved camera already
  // settles it. Without a remembered item the camera alone decides.
  if (camera_of(projection) == hover_camera && (comment_object == nullptr || ItemAtPoint(hover_point) == comment_object))
    return;
  HideHoverPopup();
}

std::string XView::TrunkAttributeText(XTrunk* trunk) {
  if (trunk == nullptr) return {};
  char** names = nullptr;
  char** values = nullptr;
  char** formulas = nullptr;
  // The three arrays must go back through FreeAttributeTable with this same count; the rows copy
  // their texts before that.
  const int count = trunk->GetAttributeTable(&names, &values, &formulas);
  struct Row {
    std::string name, value, formula;
  };
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) {
    const std::string value = values[i] != nullptr ? values[i] : "";
    // System numbers show only when set; texts only when present.
    if (value.empty() || (i < kSystemRows && value == "0")) continue;
    rows.push_back({names[i] != nullptr ? names[i] : "", value,
                    i >= kSystemRows && formulas[i] != nullptr ? formulas[i] : ""});
  }
  XTrunk::FreeAttributeTable(names, values, formulas, count);
  if (rows.empty()) {
    HideHoverPopup();
    return {};
  }
  // Widths are in bytes, as the columns are cut, and one more byte keeps neighbours apart. The
  // value column stays at 40, so a plain value of 100 bytes takes three lines: 40, 40 and 20.
  std::size_t name_width = 0, formula_width = 0;
  for (const Row& row : rows) {
    name_width = std::max(name_width, row.name.size());
    formula_width = std::max(formula_width, row.formula.size());
  }
  std::string text;
  for (const Row& row : rows)
    text = FormatColumns(std::move(text), row.name.c_str(), static_cast<int>(name_width) + 1, row.value.c_str(),
                         kValueColumn, row.formula.c_str(), static_cast<int>(formula_width) + 1);
  return text;
}
