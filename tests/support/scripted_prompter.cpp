/*
 * Plays the user's part for four kinds of dialog, each with its own queue: the expect calls append
 * answers and the overridden dialog calls take them from the front. Order is thus checked within
 * one kind, not between a message box and a print dialog. A dialog that finds its queue empty
 * records a test failure and answers as if cancelled, so the code under test carries on. Answers
 * left over at destruction fail the test too.
 */
#include "tests/support/scripted_prompter.h"

#include "platform/dc/printer.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace test_support {

ScriptedPrompter::ScriptedPrompter() { platform::set_prompter(this); }

ScriptedPrompter::~ScriptedPrompter() {
  platform::set_prompter(nullptr);
  for (const auto& e : script_)
    ADD_FAILURE() << "expected prompt never shown: " << platform::cp932_to_utf8(e.caption) << ": "
                  << platform::cp932_to_utf8(e.text_part);
  for (int answer : colour_script_) ADD_FAILURE() << "expected colour choice never shown: " << answer;
  for (const auto& p : printer_script_) ADD_FAILURE() << "expected print dialog never shown: " << p.path;
  if (!printer_setup_script_.empty()) ADD_FAILURE() << "expected printer setup never shown";
}

ScriptedPrompter& ScriptedPrompter::expect(std::string caption, std::string text_part, int answer) {
  script_.push_back({std::move(caption), std::move(text_part), answer});
  return *this;
}

int ScriptedPrompter::message_box(std::string_view text, std::string_view caption, unsigned style) {
  // Recorded before the script is consulted, so seen() holds unexpected prompts as well.
  seen_.push_back({std::string(text), std::string(caption), style});
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected prompt: " << platform::cp932_to_utf8(caption) << ": "
                  << platform::cp932_to_utf8(text);
    return platform::kIdCancel;
  }
  const Expected e = script_.front();
  script_.pop_front();
  // The caption must match exactly, the text need only contain the expected part: "save" fits
  // "save it?".
  if (caption != e.caption || text.find(e.text_part) == std::string_view::npos) {
    ADD_FAILURE() << "prompt " << platform::cp932_to_utf8(caption) << ": " << platform::cp932_to_utf8(text)
                  << " where " << platform::cp932_to_utf8(e.caption) << ": " << platform::cp932_to_utf8(e.text_part)
                  << " was expected";
  }
  // A mismatched prompt still uses up its entry and gets its answer, so the later entries stay in
  // step.
  return e.answer;
}

ScriptedPrompter& ScriptedPrompter::expect_colour(int answer) {
  colour_script_.push_back(answer);
  return *this;
}

bool ScriptedPrompter::choose_colour(int initial, const std::array<int, 16>& custom, int* chosen) {
  colours_seen_.push_back({initial, custom});
  if (colour_script_.empty()) {
    ADD_FAILURE() << "unexpected colour choice";
    return false;
  }
  const int answer = colour_script_.front();
  colour_script_.pop_front();
  // A negative answer cancels and leaves *chosen untouched; 0 counts as a colour.
  if (answer < 0) return false;
  *chosen = answer;
  return true;
}

ScriptedPrompter& ScriptedPrompter::expect_printer(std::string pdf_path, int dpi, double width_mm, double height_mm) {
  printer_script_.push_back({std::move(pdf_path), dpi, width_mm, height_mm});
  return *this;
}

std::unique_ptr<platform::Printer> ScriptedPrompter::choose_printer() {
  if (printer_script_.empty()) {
    ADD_FAILURE() << "unexpected print dialog";
    return nullptr;
  }
  const PrinterChoice p = printer_script_.front();
  printer_script_.pop_front();
  if (p.path.empty()) return nullptr;
  return platform::make_pdf_printer(p.path, p.dpi, QSizeF(p.width_mm, p.height_mm));
}

ScriptedPrompter& ScriptedPrompter::expect_printer_setup(bool accept) {
  printer_setup_script_.push_back(accept);
  return *this;
}

bool ScriptedPrompter::printer_setup() {
  if (printer_setup_script_.empty()) {
    ADD_FAILURE() << "unexpected printer setup";
    return false;
  }
  const bool accept = printer_setup_script_.front();
  printer_setup_script_.pop_front();
  return accept;
}

}  // namespace test_support
