/*
 * Holds a borrowed pointer to the installed sound player and falls back to a static one that logs
 * the file and returns false.
 */
#include "platform/sound.h"

#include <cstdio>

namespace platform {

namespace {

class SilentPlayer : public SoundPlayer {
 public:
  bool play(const std::filesystem::path& file) override {
    std::fprintf(stderr, "kobu: no sound player for %s\n", file.c_str());
    return false;
  }
};

SilentPlayer g_silent;
SoundPlayer* g_player = nullptr;

}  // namespace

SoundPlayer& sound_player() { return g_player != nullptr ? *g_player : g_silent; }
void set_sound_player(SoundPlayer* player) { g_player = player; }

}  // namespace platform
