/*
 * Checks the default answers of message boxes and the scripted prompter that answers in a user's
 * place. Prompts are matched in the order they were expected, and seen() keeps what was shown.
 */
#include "platform/prompts.h"

#include "tests/support/scripted_prompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(Prompts, DefaultAnswerFollowsTheStyle) {
  struct Case {
    unsigned style;
    int answer;
  };
  // The default-button bits pick among the buttons of the style, and the icon bits change nothing.
  const Case cases[] = {
      {kMbOk, kIdOk},
      {kMbYesNo, kIdYes},
      {kMbYesNo | kMbDefaultButton2, kIdNo},
      {kMbYesNoCancel | kMbDefaultButton3 | kMbIconQuestion, kIdCancel},
      {kMbAbortRetryIgnore | kMbDefaultButton2, kIdRetry},
      {kMbOkCancel | kMbIconWarning, kIdOk},
      {0xE, kIdOk},
  };
  for (const auto& c : cases) EXPECT_EQ(default_answer(c.style), c.answer) << c.style;
}

TEST(Prompts, ScriptAnswersInOrder) {
  test_support::ScriptedPrompter script;
  // The text is only a part to look for: "hold" matches "someone holds it", and "" matches "Save
  // changes?".
  script.expect("\x83\x8D\x83\x62\x83\x4E\x83\x47\x83\x89\x81\x5B", "hold", kIdNo)  // "ロックエラー"
      .expect("Save", "", kIdYes);
  EXPECT_EQ(message_box("someone holds it", "\x83\x8D\x83\x62\x83\x4E\x83\x47\x83\x89\x81\x5B", kMbYesNo), kIdNo);
  EXPECT_EQ(message_box("Save changes?", "Save", kMbYesNoCancel), kIdYes);
  ASSERT_EQ(script.seen().size(), 2u);
  EXPECT_EQ(script.seen()[1].style, unsigned{kMbYesNoCancel});
}

TEST(Prompts, UnexpectedPromptFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        test_support::ScriptedPrompter script;
        message_box("surprise", "caption");
      },
      "unexpected prompt: caption: surprise");
  // The temporary ends with this statement, its prompt still unanswered.
  EXPECT_NONFATAL_FAILURE({ test_support::ScriptedPrompter().expect("c", "t", kIdOk); },
                          "expected prompt never shown");
}

}  // namespace
