#pragma once
// The main view's nine window slots and what works on them: the toggles
// that make, place, show and destroy the tool windows, the slot sections of
// the settings and layout files (".wlt"), the restoring of the windows,
// the two arrangements of the view menu and the following of the frame.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "shell/window_slots.h"

class Cinirw;
class QMainWindow;
class XView;

struct SlotOwner {
  QMainWindow* frame = nullptr;
  platform::WindowHandle view = platform::WindowHandle::none;
  XView* xview = nullptr;
  // A passing text for the status bar (Shift-JIS).
  std::function<void(const std::string&)> status;
};

class ToolWindowSlots {
 public:
  explicit ToolWindowSlots(SlotOwner owner);
  ~ToolWindowSlots();
  ToolWindowSlots(const ToolWindowSlots&) = delete;
  ToolWindowSlots& operator=(const ToolWindowSlots&) = delete;

  WindowSlot& operator[](int index) { return slots_[static_cast<std::size_t>(index)]; }
  const WindowSlot& operator[](int index) const { return slots_[static_cast<std::size_t>(index)]; }

  // A tool window's toggle: above 0 opens the window (or places and
  // refreshes it again when open), 0 or below closes it.
  void Show(int index, int show);

  void LoadWindowSlots(Cinirw& ini);
  void SaveWindowSlots(Cinirw& ini);
  // 0 when the file cannot be read (the slots stay as they were).
  int LoadLayout(const std::string& path);
  // 1 when the file was written; its other sections stay.
  int SaveLayout(const std::string& path);
  // The frame at its slot, brought onto the work area of its corner's
  // screen: over the whole area when the corner lies off it, else moved,
  // then cut, to lie inside it. A slot too small for the frame's menu, bars
  // and 3D view (empty, inverted, unreadable) is the frame the program
  // made, as on a first run.
  void PlaceFrame();
  // The frame placed; then every tool window opened, placed or closed by
  // its slot's shown flag. The frame is shown (and dressed by the window
  // manager) before, as at the start of the run: a window opened here then
  // comes up above it, its owner, and takes its borders for its own.
  void RestoreWindows();
  void OnAlignWindows();
  void OnOneWindowLayout();
  void OffsetToolWindows(int dx, int dy);
  // The layout file of an arrangement in the view's work folder.
  std::string ArrangementPath(std::string_view file_name) const;

  int aligned = 0;
  int one_window = 0;

 private:
  void Open(int index);
  void Place(int index);
  void Close(int index);
  ToolWindowContext ContextFor(int index) const;
  void FrameOverNormal(const IniRect& rect);

  SlotOwner owner_;
  // The frame as the program made it, before any file placed it.
  const IniRect made_frame_;
  std::array<WindowSlot, kSlotCount> slots_;
};
