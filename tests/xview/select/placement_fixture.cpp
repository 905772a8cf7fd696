/*
 * Sets up and undoes the surroundings of the placing tests. SetUp swaps process-wide state, the
 * drive map, prompter and clipboard, before the boxes are made; TearDown must undo it, or the next
 * test would meet this one's clipboard and a prompter that is gone.
 */
#include "tests/xview/select/placement_fixture.h"

#include <fstream>

#include "platform/input_state.h"
#include "platform/path_map.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace xview_test {

int PlacementFixture::RecordingPrompter::message_box(std::string_view text, std::string_view caption, unsigned) {
  said.push_back({std::string(text), std::string(caption)});
  // Answers at once, so no message waits for a user.
  return platform::kIdOk;
}

void PlacementFixture::SetUp() {
  platform::path_map().map_drive('K', folder);
  platform::set_prompter(&prompts);
  previous_clipboard = platform::set_clipboard_store(platform::make_memory_clipboard_store());
  front = box_trunk({0, -600, 400}, 200);
  back = box_trunk({0, 600, 400}, 1200, 0x00FF00);
}

void PlacementFixture::TearDown() {
  // Tests may end with Shift or Ctrl still held down.
  platform::release_all_keys();
  platform::set_clipboard_store(std::move(previous_clipboard));
  platform::set_prompter(nullptr);
  platform::path_map().clear();
}

std::string PlacementFixture::write(const std::string& name, const std::string& bytes) {
  std::ofstream(folder / name, std::ios::binary) << bytes;
  return "K:\\" + name;
}

XTrunk* PlacementFixture::named(const std::string& name) {
  for (int i = 0; i < view.trunk_count; ++i) {
    const char* own = view.GetTrunk(i)->head_record().name;
    if (own != nullptr && name == own) return view.GetTrunk(i);
  }
  return nullptr;
}

}  // namespace xview_test
