#pragma once
// The nine window slots of the main view: slot 0 is the main frame, slots 1
// to 8 the tool windows. A slot's name is its settings section.

#include <array>
#include <memory>
#include <string_view>

#include "common/ini/inirw.h"
#include "platform/window/window.h"
#include "shell/tool_window.h"

enum SlotIndex : int {
  kSlotFrame = 0,
  kSlotTree,
  kSlotAttribute,
  kSlotPose,
  kSlotSearch,
  kSlotGoods,
  kSlotFixtures,
  kSlotLight,
  kSlotExcom,
  kSlotCount
};

inline constexpr std::array<std::string_view, kSlotCount> kSlotNames = {
    "mainframe-window",     "tree-window",         "attribute-window", "pose-window", "barcode-window",
    "select-buppin-window", "select-bihin-window", "light-window",     "excmd-window"};

// The close requests the tool windows post to the view, from 0x5603 on, in
// this order of slots.
inline constexpr platform::Message kFirstCloseRequest = 0x5603;
inline constexpr std::array<int, 8> kCloseRequestSlots = {kSlotPose,  kSlotSearch,   kSlotTree,  kSlotAttribute,
                                                          kSlotGoods, kSlotFixtures, kSlotLight, kSlotExcom};

struct WindowSlot {
  std::string_view name;
  IniRect rect{0, 0, 200, 100};
  std::unique_ptr<ToolWindow> window;  // the open tool window; none for slot 0
  int shown = 0;

  bool open() const { return window != nullptr; }
  platform::WindowHandle handle() const { return window ? window->handle() : platform::WindowHandle::none; }
};
