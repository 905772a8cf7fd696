// The toggles of the tool windows: made through their slot's maker, placed
// by the slot's rectangle, shown and refreshed; closed with their place and
// keys written to the settings file.
#include "shell/tool_window_slots.h"

#include <QDialog>
#include <QMainWindow>
#include <algorithm>
#include <string>

#include "platform/qt/work_area.h"
#include "platform/text_codec.h"
#include "shell/settings_file.h"
#include "shell/slots/frame_rect.h"
#include "shell/slots/tool_window_factories.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kDefaultRect = "0,0,200,100";
constexpr const char* kLightDefaultRect = "0,0,250,230";

// The windows' names as the view menu shows them (UTF-8).
constexpr std::array<std::string_view, kSlotCount> kCaptions = {
    "", "構成（ツリー）", "属性(プロパティー)", "ステージ設定", "検索(BarCode)", "物品選択", "備品", "ライトの設定", "ＥＸコマンダー"};

// The refresh each window is sent once shown, or 0.
platform::Message refresh_after_showing(int index) {
  switch (index) {
    case kSlotTree:
      return JCOM_REFRESH_TREE;
    case kSlotAttribute:
      return JCOM_REFRESH_ATTR;
    case kSlotPose:
      return JCOM_REFRESH_POSE;
    case kSlotExcom:
      return JCOM_REFRESH_EXCOM;
    default:
      return 0;
  }
}

platform::Message close_request_of(int index) {
  const auto at = std::find(kCloseRequestSlots.begin(), kCloseRequestSlots.end(), index);
  return kFirstCloseRequest + static_cast<platform::Message>(at - kCloseRequestSlots.begin());
}

}  // namespace

ToolWindowSlots::ToolWindowSlots(SlotOwner owner) : owner_(std::move(owner)), made_frame_(frame_rect(*owner_.frame)) {
  for (int i = 0; i < kSlotCount; ++i) (*this)[i].name = kSlotNames[static_cast<std::size_t>(i)];
  // Until a file says otherwise, the frame stays where and as large as it is.
  (*this)[kSlotFrame].rect = made_frame_;
  (*this)[kSlotFrame].shown = 1;
}

ToolWindowSlots::~ToolWindowSlots() = default;

ToolWindowContext ToolWindowSlots::ContextFor(int index) const {
  return {owner_.frame, owner_.view, owner_.xview, close_request_of(index)};
}

void ToolWindowSlots::Show(int index, int show) {
  if (index <= kSlotFrame || index >= kSlotCount) return;
  if (show > 0) {
    Open(index);
  } else {
    Close(index);
  }
}

void ToolWindowSlots::Open(int index) {
  WindowSlot& slot = (*this)[index];
  if (!slot.open()) {
    if (!has_tool_window(index)) return;
    slot.window = make_tool_window(index, ContextFor(index));
    if (!slot.window) {
      slot.shown = 0;
      const std::string text = std::string("「") + std::string(kCaptions[static_cast<std::size_t>(index)]) +
                               "」のウィンドウを作れませんでした。";
      if (owner_.status) owner_.status(platform::utf8_to_cp932(text));
      return;
    }
    SettingsFile settings;
    const std::string section(slot.name);
    settings.ini.GetRect("win_rect", &slot.rect, section.c_str(),
                         index == kSlotLight ? kLightDefaultRect : kDefaultRect);
    slot.rect = bounded_rect(slot.rect);
    slot.window->ReadKeys(settings.ini, section.c_str());
  }
  Place(index);
}

void ToolWindowSlots::Place(int index) {
  WindowSlot& slot = (*this)[index];
  ToolWindow& window = *slot.window;
  QDialog& dialog = window.dialog();
  window.FillControls();
  // A window never sized yet has the size its controls ask.
  if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
  IniRect& r = slot.rect;
  QSize size(r.right - r.left, r.bottom - r.top);
  // The search window keeps its size; the light window's follows its controls.
  if (index == kSlotSearch) size = frame_size(dialog);
  if (index == kSlotLight) size = frame_size_of(dialog, window.SizeFromControls());
  // Never smaller than its controls need.
  size = size.expandedTo(least_frame_size(dialog));
  r.right = r.left + size.width();
  r.bottom = r.top + size.height();
  // A place kept from another screen, or off this one, comes back onto it.
  r = kept_inside(r, ini_rect(platform::qt::work_area_at(r.left, r.top)));
  // Placed before it is shown, so that the window system maps it there at
  // once rather than moving it after placing it by a rule of its own.
  set_frame_rect(dialog, r);
  dialog.show();
  slot.shown = 1;
  if (const platform::Message refresh = refresh_after_showing(index); refresh != 0)
    platform::send_message(window.handle(), refresh, 0, refresh == JCOM_REFRESH_TREE ? 2 : 0);
  window.AfterShown();
}

void ToolWindowSlots::Close(int index) {
  WindowSlot& slot = (*this)[index];
  if (!slot.open()) return;
  slot.rect = frame_rect(slot.window->dialog());
  {
    SettingsFile settings;
    const std::string section(slot.name);
    settings.ini.SetRect("win_rect", slot.rect, section.c_str());
    slot.window->WriteKeys(settings.ini, section.c_str());
    settings.Write();
  }
  slot.window.reset();
  slot.shown = 0;
}

void ToolWindowSlots::OffsetToolWindows(int dx, int dy) {
  for (const int index :
       {kSlotPose, kSlotSearch, kSlotAttribute, kSlotTree, kSlotGoods, kSlotFixtures, kSlotLight, kSlotExcom}) {
    const WindowSlot& slot = (*this)[index];
    if (!slot.open()) continue;
    const IniRect r = frame_rect(slot.window->dialog());
    move_frame(slot.window->dialog(), r.left + dx, r.top + dy);
  }
}
