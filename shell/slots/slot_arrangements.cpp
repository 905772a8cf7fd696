// Restoring the windows from their slots, and the two arrangements of the
// view menu: all windows aligned beside a half-width frame, or the frame
// alone over the work area. Each arrangement keeps the layout it replaced
// in a layout file of the view's work folder and goes back to it when
// pressed again.
#include <QDialog>
#include <QMainWindow>

#include "platform/qt/work_area.h"
#include "scene/bridge/cbusmdl.h"
#include "shell/slots/frame_rect.h"
#include "shell/tool_window_slots.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kAlignedLayout = "win_layout_treat.wlt";
constexpr const char* kOneWindowLayout = "win_layout_one.wlt";

IniRect work_area_at(int x, int y) { return ini_rect(platform::qt::work_area_at(x, y)); }

}  // namespace

void ToolWindowSlots::FrameOverNormal(const IniRect& rect) {
  QMainWindow& frame = *owner_.frame;
  frame.setWindowState(frame.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  set_frame_rect(frame, rect);
}

void ToolWindowSlots::PlaceFrame() {
  IniRect& f = (*this)[kSlotFrame].rect;
  const QSize least = least_frame_size(*owner_.frame);
  if (f.right - f.left < least.width() || f.bottom - f.top < least.height()) f = made_frame_;
  f = frame_on_work_area(f, work_area_at(f.left, f.top));
  set_frame_rect(*owner_.frame, f);
  (*this)[kSlotFrame].shown = 1;
}

void ToolWindowSlots::RestoreWindows() {
  PlaceFrame();
  for (const int index :
       {kSlotTree, kSlotAttribute, kSlotPose, kSlotSearch, kSlotGoods, kSlotFixtures, kSlotLight, kSlotExcom})
    Show(index, (*this)[index].shown);
}

void ToolWindowSlots::OnAlignWindows() {
  const std::string path = ArrangementPath(kAlignedLayout);
  if (aligned != 0) {
    LoadLayout(path);
    RestoreWindows();
    aligned = 0;
    return;
  }
  SaveLayout(path);
  aligned = 1;
  for (const int index :
       {kSlotSearch, kSlotPose, kSlotTree, kSlotAttribute, kSlotGoods, kSlotFixtures, kSlotLight, kSlotExcom})
    Show(index, 1);
  const IniRect frame = frame_rect(*owner_.frame);
  const IniRect area = work_area_at(frame.left, frame.top);
  const int w = area.right - area.left, h = area.bottom - area.top;
  const int l = area.left, t = area.top;
  const int m = l + w / 2, n = m + (w / 2) / 3;
  FrameOverNormal({l, t, l + w / 2, t + h});
  auto window = [this](int index) -> QDialog* {
    return (*this)[index].open() ? &(*this)[index].window->dialog() : nullptr;
  };
  // A window that keeps its size goes up as far as it must to end above
  // the work area's bottom.
  const auto move_inside = [&area](QDialog& d, int left, int top) {
    const QSize size = frame_size(d);
    const IniRect r = kept_inside({left, top, left + size.width(), top + size.height()}, area);
    move_frame(d, r.left, r.top);
    d.show();
  };
  for (const int index : {kSlotPose, kSlotGoods, kSlotFixtures, kSlotExcom, kSlotLight})
    if (QDialog* d = window(index)) move_inside(*d, m, t + (h / 4) * 3);
  if (QDialog* d = window(kSlotTree)) set_frame_rect(*d, {m, t, n, t + h / 2});
  if (QDialog* d = window(kSlotSearch)) move_inside(*d, m, t + (h / 4) * 2);
  if (QDialog* d = window(kSlotAttribute)) set_frame_rect(*d, {n, t, area.right, t + h});
  if (owner_.xview->bridge) owner_.xview->bridge->RequestReinitialize();
}

void ToolWindowSlots::OnOneWindowLayout() {
  const std::string path = ArrangementPath(kOneWindowLayout);
  if (one_window != 0) {
    LoadLayout(path);
    RestoreWindows();
    one_window = 0;
    return;
  }
  SaveLayout(path);
  one_window = 1;
  for (const int index :
       {kSlotSearch, kSlotPose, kSlotTree, kSlotAttribute, kSlotGoods, kSlotFixtures, kSlotLight, kSlotExcom})
    Show(index, 0);
  const IniRect frame = frame_rect(*owner_.frame);
  FrameOverNormal(work_area_at(frame.left, frame.top));
}
