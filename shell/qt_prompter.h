#pragma once
// The program's message boxes: Qt dialogs with the Shift-JIS texts
// converted, the buttons and icon of the style, and its default button.

#include "platform/prompts.h"

class QtPrompter : public platform::Prompter {
 public:
  int message_box(std::string_view text, std::string_view caption, unsigned style) override;
  std::unique_ptr<platform::Printer> choose_printer() override;
  bool printer_setup() override;
};
