#pragma once
// What the print form (template 161, "印刷フォーム") edits: the subtree's
// name, the keys offered in every row and the eight rows of a tick and a
// key.

#include <array>
#include <string>
#include <vector>

#include "panels/tree/print_items.h"

namespace tree {

class PrintForm {
 public:
  // Adds a key unless one equal to it without regard to case is there; the
  // new count, or 0 when it was there.
  int AddKey(const std::string& key);
  const std::vector<std::string>& keys() const { return keys_; }

  std::string title;
  std::array<PrintItem, kFormRows> rows{};
  int clipboard_only = 0;  // "クリップアップ": the table to the clipboard only

 private:
  std::vector<std::string> keys_;
};

// Runs the form as a modal dialog; true on OK (or "クリップアップ").
bool run_print_form_dialog(PrintForm& form);

}  // namespace tree
