#pragma once
// The window-layout dialog's two actions: load a ".wlt" file and restore
// the windows from it, or record the current windows into one. The dialog
// remembers the chosen file by its name only.

#include <string>

class ToolWindowSlots;

class WindowLayoutForm {
 public:
  WindowLayoutForm(ToolWindowSlots& windows, std::string name) : slots_(windows), name_(std::move(name)) {}

  // Each asks for a file; true when one was chosen and the dialog closes.
  bool Load();
  bool Record();
  const std::string& name() const { return name_; }

 private:
  ToolWindowSlots& slots_;
  std::string name_;
};

// Where a bare layout name is offered: the settings folder when the file
// is there (or when recording), else beside the program.
std::string proposed_layout_path(const std::string& name, bool for_recording);
