#pragma once
// Two boxes to place things on, model files in a folder mapped to drive K,
// a memory clipboard and the messages the view shows, for the tests of
// putting trunks, dropped files and pastes where the user points.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/clipboard/clipboard.h"
#include "platform/prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/select/select_fixture.h"

class XTrunk;

namespace xview_test {

class PlacementFixture : public SelectFixture {
 protected:
  struct Said {
    std::string text, caption;
  };
  struct RecordingPrompter : platform::Prompter {
    int message_box(std::string_view text, std::string_view caption, unsigned) override;
    std::vector<Said> said;
  };

  void SetUp() override;
  void TearDown() override;
  // Writes the file into the mapped folder; its drive path.
  std::string write(const std::string& name, const std::string& bytes);
  // The first trunk of the table with the name, or null.
  XTrunk* named(const std::string& name);

  test_support::TempDir temp;
  const std::filesystem::path folder = temp.path();
  RecordingPrompter prompts;
  std::unique_ptr<platform::ClipboardStore> previous_clipboard;
  int front = 0, back = 0;  // a small red box before a large green one
};

}  // namespace xview_test
