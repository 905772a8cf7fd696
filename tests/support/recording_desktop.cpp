/*
 * One object stands in for both the shell and the sound player; each request is appended to a
 * public vector in call order and reported as successful.
 */
#include "tests/support/recording_desktop.h"

namespace test_support {

RecordingDesktop::RecordingDesktop() {
  platform::set_desktop_shell(this);
  platform::set_sound_player(this);
}

RecordingDesktop::~RecordingDesktop() {
  // Both hooks are cleared so that neither points at a destroyed object.
  platform::set_sound_player(nullptr);
  platform::set_desktop_shell(nullptr);
}

bool RecordingDesktop::open(const std::string& address_or_path) {
  opened.push_back(address_or_path);
  return true;
}

bool RecordingDesktop::start(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  started.push_back({program, arguments});
  return true;
}

bool RecordingDesktop::play(const std::filesystem::path& file) {
  played.push_back(file);
  return true;
}

}  // namespace test_support
