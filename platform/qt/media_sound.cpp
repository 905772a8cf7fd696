#include "platform/qt/media_sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <cstdio>

namespace platform::qt {

// Qt 6.4's GStreamer back end crashes building a player where GStreamer's
// base plugins are missing; the FFmpeg back end needs nothing further.
MediaSound::MediaSound() {
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

MediaSound::~MediaSound() = default;

bool MediaSound::play(const std::filesystem::path& file) {
  if (QMediaDevices::audioOutputs().isEmpty()) {
    std::fprintf(stderr, "kobu: no audio device for %s\n", file.c_str());
    return false;
  }
  // Made on the first sound, so a program that plays none never loads the
  // media back end.
  if (!player_) {
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, [](QMediaPlayer::Error, const QString& text) {
      std::fprintf(stderr, "kobu: sound: %s\n", text.toUtf8().constData());
    });
  }
  player_->stop();
  player_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  player_->play();
  return player_->error() == QMediaPlayer::NoError;
}

}  // namespace platform::qt
