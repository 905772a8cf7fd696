#pragma once
// A desktop shell and a sound player that only record what they were asked,
// installed for the life of the object.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shell_open.h"
#include "platform/sound.h"

namespace test_support {

class RecordingDesktop : public platform::DesktopShell, public platform::SoundPlayer {
 public:
  RecordingDesktop();
  ~RecordingDesktop() override;
  RecordingDesktop(const RecordingDesktop&) = delete;
  RecordingDesktop& operator=(const RecordingDesktop&) = delete;

  bool open(const std::string& address_or_path) override;
  bool start(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;
  bool play(const std::filesystem::path& file) override;

  std::vector<std::string> opened;
  struct Started {
    std::filesystem::path program;
    std::vector<std::string> arguments;
  };
  std::vector<Started> started;
  std::vector<std::filesystem::path> played;
};

}  // namespace test_support
