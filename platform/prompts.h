#pragma once
// Questions and messages to the user. The program installs a dialog-based
// implementation; tests install scripted answers; without either, the
// message goes to standard error and the default button answers.

#include <array>
#include <memory>
#include <string_view>

namespace platform {

class Printer;

// Button sets, icons and default buttons, with the values stored texts and
// callers pass.
enum MessageStyle : unsigned {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbAbortRetryIgnore = 0x2,
  kMbYesNoCancel = 0x3,
  kMbYesNo = 0x4,
  kMbRetryCancel = 0x5,
  kMbButtonsMask = 0xF,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
  kMbIconMask = 0xF0,
  kMbDefaultButton2 = 0x100,
  kMbDefaultButton3 = 0x200,
  kMbDefaultMask = 0xF00,
};

enum Answer : int {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

class Prompter {
 public:
  virtual ~Prompter() = default;
  // text and caption are Shift-JIS; returns one of Answer.
  virtual int message_box(std::string_view text, std::string_view caption, unsigned style) = 0;
  // Colour choice with the initial packed colour selected and 16 custom
  // colours offered; true and *chosen on OK. Without a dialog: cancelled.
  virtual bool choose_colour(int initial, const std::array<int, 16>& custom, int* chosen);
  // The print dialog: the chosen printer with its page set up, or null
  // when cancelled. Without a dialog: cancelled.
  virtual std::unique_ptr<Printer> choose_printer();
  // The printer setup dialog: the printer, paper and orientation later
  // print dialogs start from. True when the user changed them. Without a
  // dialog: cancelled.
  virtual bool printer_setup();
};

// The button a style makes the default, as its answer.
int default_answer(unsigned style);
// The style's last button, as its answer: what a box closed without a
// button choice gives.
int last_answer(unsigned style);

Prompter& prompter();
// Installs a prompter (not owned); null restores the console one.
void set_prompter(Prompter* p);

inline int message_box(std::string_view text, std::string_view caption, unsigned style = kMbOk) {
  return prompter().message_box(text, caption, style);
}

inline bool choose_colour(int initial, const std::array<int, 16>& custom, int* chosen) {
  return prompter().choose_colour(initial, custom, chosen);
}

}  // namespace platform
