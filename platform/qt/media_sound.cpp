#include "platform/qt/media_sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <cstdio>

namespace platform::qt {

MediaSound::MediaSound() : output_(std::make_unique<QAudioOutput>()), player_(std::make_unique<QMediaPlayer>()) {
  player_->setAudioOutput(output_.get());
  QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, [](QMediaPlayer::Error, const QString& text) {
    std::fprintf(stderr, "kobu: sound: %s\n", text.toUtf8().constData());
  });
}

MediaSound::~MediaSound() = default;

bool MediaSound::play(const std::filesystem::path& file) {
  if (QMediaDevices::audioOutputs().isEmpty()) {
    std::fprintf(stderr, "kobu: no audio device for %s\n", file.c_str());
    return false;
  }
  player_->stop();
  player_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  player_->play();
  return player_->error() == QMediaPlayer::NoError;
}

}  // namespace platform::qt
