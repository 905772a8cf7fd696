// The slot sections of the settings file and of window layout files
// (".wlt"): "mado_show" and "win_rect" of each slot, in slot order.
#include <QDialog>
#include <QMainWindow>
#include <cstdio>

#include "shell/slots/frame_rect.h"
#include "shell/tool_window_slots.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kShown = "mado_show";
constexpr const char* kRect = "win_rect";

}  // namespace

void ToolWindowSlots::LoadWindowSlots(Cinirw& ini) {
  for (int i = 0; i < kSlotCount; ++i) {
    WindowSlot& slot = (*this)[i];
    const std::string section(slot.name);
    char fallback[64] = "0,0,200,100";
    // A first run keeps the frame the program made rather than a tiny one.
    if (i == kSlotFrame)
      std::snprintf(fallback, sizeof fallback, "%d,%d,%d,%d", slot.rect.left, slot.rect.top, slot.rect.right,
                    slot.rect.bottom);
    ini.GetInt(kShown, &slot.shown, section.c_str(), 0);
    ini.GetRect(kRect, &slot.rect, section.c_str(), fallback);
    slot.rect = bounded_rect(slot.rect);
  }
}

void ToolWindowSlots::SaveWindowSlots(Cinirw& ini) {
  (*this)[kSlotFrame].rect = frame_rect(*owner_.frame);
  (*this)[kSlotFrame].shown = 1;
  for (int i = 0; i < kSlotCount; ++i) {
    WindowSlot& slot = (*this)[i];
    const std::string section(slot.name);
    ini.SetDouble(kShown, slot.shown, section.c_str());
    if (slot.open()) slot.rect = frame_rect(slot.window->dialog());
    ini.SetRect(kRect, slot.rect, section.c_str());
  }
}

int ToolWindowSlots::LoadLayout(const std::string& path) {
  Cinirw ini;
  if (ini.Read(path.c_str()) != 1) return 0;
  LoadWindowSlots(ini);
  return 1;
}

int ToolWindowSlots::SaveLayout(const std::string& path) {
  Cinirw ini;
  if (path.empty()) return 0;
  ini.Read(path.c_str());  // a missing file starts empty; the path is kept for the write
  if (ini_section_table().path != path) return 0;
  SaveWindowSlots(ini);
  return ini.Write();
}

std::string ToolWindowSlots::ArrangementPath(std::string_view file_name) const {
  return std::string(owner_.xview->work_folder) + "\\" + std::string(file_name);
}
