// The sound backend on Qt Multimedia: one QSoundEffect per sound.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QSoundEffect>
#include <QUrl>

#include "framework/Sound.h"
#include "framework/SoundBackend.h"

namespace {

class QtSoundVoice : public SoundVoice {
 public:
  // Loading starts now and finishes in the background; a Play before then starts once loaded.
  // Qt is handed the very bytes that were checked, in a data URL, not the file: a file changed
  // or swapped after the check could leave Qt's loader waiting for ever, and every release of
  // a sound would then wait for it.
  explicit QtSoundVoice(const std::string& wav) {
    const QByteArray bytes = QByteArray::fromRawData(wav.data(), static_cast<qsizetype>(wav.size()));
    effect_.setSource(QUrl(QStringLiteral("data:audio/wav;base64,") + QString::fromLatin1(bytes.toBase64())));
  }

  void Play(double volume) override {
    effect_.setVolume(static_cast<float>(volume));
    // A sound that still plays starts again from its beginning.
    effect_.stop();
    effect_.play();
  }

  void Stop() override { effect_.stop(); }

  bool IsPlaying() const override { return effect_.isPlaying(); }

 private:
  QSoundEffect effect_;
};

class QtSoundBackend : public SoundBackend {
 public:
  std::unique_ptr<SoundVoice> Load(const std::filesystem::path&, const std::string& wav) override {
    return std::make_unique<QtSoundVoice>(wav);
  }
};

}  // namespace

std::shared_ptr<SoundBackend> MakeQtSoundBackend() { return std::make_shared<QtSoundBackend>(); }

void SystemBeep() { QApplication::beep(); }
