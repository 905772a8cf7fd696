#include "tests/support/scripted_prompter.h"

#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace test_support {

ScriptedPrompter::ScriptedPrompter() { platform::set_prompter(this); }

ScriptedPrompter::~ScriptedPrompter() {
  platform::set_prompter(nullptr);
  for (const auto& e : script_)
    ADD_FAILURE() << "expected prompt never shown: " << platform::cp932_to_utf8(e.caption) << ": "
                  << platform::cp932_to_utf8(e.text_part);
}

ScriptedPrompter& ScriptedPrompter::expect(std::string caption, std::string text_part, int answer) {
  script_.push_back({std::move(caption), std::move(text_part), answer});
  return *this;
}

int ScriptedPrompter::message_box(std::string_view text, std::string_view caption, unsigned style) {
  seen_.push_back({std::string(text), std::string(caption), style});
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected prompt: " << platform::cp932_to_utf8(caption) << ": "
                  << platform::cp932_to_utf8(text);
    return platform::kIdCancel;
  }
  const Expected e = script_.front();
  script_.pop_front();
  if (caption != e.caption || text.find(e.text_part) == std::string_view::npos) {
    ADD_FAILURE() << "prompt " << platform::cp932_to_utf8(caption) << ": " << platform::cp932_to_utf8(text)
                  << " where " << platform::cp932_to_utf8(e.caption) << ": " << platform::cp932_to_utf8(e.text_part)
                  << " was expected";
  }
  return e.answer;
}

}  // namespace test_support
