#pragma once
// Sounds through Qt Multimedia: one player, a new sound replaces the one
// playing.

#include <memory>

#include "platform/sound.h"

class QAudioOutput;
class QMediaPlayer;

namespace platform::qt {

class MediaSound : public SoundPlayer {
 public:
  MediaSound();
  ~MediaSound() override;
  bool play(const std::filesystem::path& file) override;

 private:
  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
};

}  // namespace platform::qt
