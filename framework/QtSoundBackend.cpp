// The sound backend on Qt Multimedia: one QSoundEffect per sound.
#include <QApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>

#include "framework/Sound.h"
#include "framework/SoundBackend.h"

namespace {

class QtSoundVoice : public SoundVoice {
 public:
  // Loading starts now and finishes in the event loop; a Play before then starts once loaded.
  explicit QtSoundVoice(const std::filesystem::path& file) {
    effect_.setSource(QUrl::fromLocalFile(QFile::decodeName(file.c_str())));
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
  std::unique_ptr<SoundVoice> Load(const std::filesystem::path& file) override {
    return std::make_unique<QtSoundVoice>(file);
  }
};

}  // namespace

std::shared_ptr<SoundBackend> MakeQtSoundBackend() { return std::make_shared<QtSoundBackend>(); }

void SystemBeep() { QApplication::beep(); }
