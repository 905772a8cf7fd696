#pragma once
// Answers prompts from a script and fails the test on any prompt it was
// not told to expect, or when an expected one never came.

#include "platform/prompts.h"

#include <deque>
#include <string>

namespace test_support {

class ScriptedPrompter : public platform::Prompter {
 public:
  ScriptedPrompter();   // installs itself
  ~ScriptedPrompter() override;  // restores the console prompter, checks the script ran out

  // The next prompt must carry this caption and a text containing `text_part`
  // (both Shift-JIS); it is answered with `answer`.
  ScriptedPrompter& expect(std::string caption, std::string text_part, int answer);

  int message_box(std::string_view text, std::string_view caption, unsigned style) override;

  // The next colour choice is answered with this packed colour, or
  // cancelled when it is negative.
  ScriptedPrompter& expect_colour(int answer);
  bool choose_colour(int initial, const std::array<int, 16>& custom, int* chosen) override;
  struct ColourSeen {
    int initial;
    std::array<int, 16> custom;
  };
  const std::deque<ColourSeen>& colours_seen() const { return colours_seen_; }

  // The next print dialog chooses a PDF file printer of the page size and
  // resolution, or is cancelled when the path is empty.
  ScriptedPrompter& expect_printer(std::string pdf_path, int dpi = 600, double width_mm = 0, double height_mm = 0);
  std::unique_ptr<platform::Printer> choose_printer() override;

  // The next printer setup dialog is answered: accepted or cancelled.
  ScriptedPrompter& expect_printer_setup(bool accept);
  bool printer_setup() override;

  struct Seen {
    std::string text, caption;
    unsigned style;
  };
  const std::deque<Seen>& seen() const { return seen_; }

 private:
  struct Expected {
    std::string caption, text_part;
    int answer;
  };
  std::deque<Expected> script_;
  std::deque<Seen> seen_;
  std::deque<int> colour_script_;
  std::deque<ColourSeen> colours_seen_;
  struct PrinterChoice {
    std::string path;
    int dpi;
    double width_mm, height_mm;
  };
  std::deque<PrinterChoice> printer_script_;
  std::deque<bool> printer_setup_script_;
};

}  // namespace test_support
