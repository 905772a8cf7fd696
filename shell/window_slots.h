#pragma once
// The nine window slots of the main view: slot 0 is the main frame, slots 1
// to 8 the tool windows. A slot's name is its settings section.

#include <array>
#include <string_view>

#include "common/ini/inirw.h"
#include "platform/window/window.h"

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

struct WindowSlot {
  std::string_view name;
  IniRect rect{0, 0, 200, 100};
  platform::WindowHandle window = platform::WindowHandle::none;  // the open tool window
  int shown = 0;

  bool open() const { return platform::is_window(window); }
};
