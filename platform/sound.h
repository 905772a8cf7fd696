#pragma once
// Playing a sound file. The program installs a player on Qt Multimedia;
// tests install a recording one. The default plays nothing and says so.

#include <filesystem>

namespace platform {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts playing the host file and returns at once; false when it cannot
  // be played (no audio device included), which is only logged.
  virtual bool play(const std::filesystem::path& file) = 0;
};

SoundPlayer& sound_player();
// Installs a player (not owned); null restores the silent one.
void set_sound_player(SoundPlayer* player);

}  // namespace platform
