/*
 * Loads each picture, sound and cursor on first use and hands out the same shared object from then
 * on. Pictures sit in a static inside their own accessor and are loaded again while still null.
 * Sounds sit in a SoundCache whose loaded flag allows one attempt per run. Cursors come by number
 * from the application's resource fork. ReleaseAssetCaches empties the sound and cursor caches but
 * leaves the pictures.
 */
#include "app/Assets.h"

#include "framework/Application.h"
#include "framework/MouseCursor.h"
#include "framework/Picture.h"
#include "framework/ResourceFork.h"
#include "framework/Resources.h"
#include "framework/Sound.h"

namespace {
// permaSound holds the result, which may be nullptr; loaded tells a failed load apart from one not
// yet tried.
struct SoundCache {
  std::shared_ptr<Sound> permaSound;
  bool loaded = false;
};

std::shared_ptr<Sound> LoadSound(SoundCache& cache, const char* file) {
  if (!cache.loaded) {
    // The flag is set before the attempt. A missing resources folder or a file that fails to open
    // therefore leaves permaSound null for the rest of the run.
    cache.loaded = true;
    if (auto folder = GetApplicationBundleResources()) cache.permaSound = Sound::Open(*folder->Child(file));
  }
  return cache.permaSound;
}

SoundCache soundVolSnd, silenceSnd, moveSnd1, moveSnd2, completeSnd;

std::shared_ptr<Picture> LoadPicture(std::shared_ptr<Picture>& pic, const char* file,
                                     bool transparent = false) {
  if (!pic) {
    if (auto folder = GetApplicationBundleResources()) {
      pic = Picture::Open(*folder->Child(file));
      // Transparent is set only on a picture that opened, and only at its first load; later calls
      // return the same object untouched.
      if (pic && transparent) pic->Transparent = 1;
    }
  }
  return pic;
}

std::shared_ptr<MouseCursor> LoadCursor(std::shared_ptr<MouseCursor>& permacursor, int32_t id) {
  if (!permacursor) {
    Application* app = Application::Current();
    // With no current application or no resource fork, the cache stays null and the next call
    // tries again.
    if (auto fork = app ? app->ResourceFork() : nullptr) permacursor = fork->GetCursor(id);
  }
  return permacursor;
}

std::shared_ptr<MouseCursor> pointCursor;
std::shared_ptr<MouseCursor> buttonCursor;
}  // namespace

std::shared_ptr<Picture> IconPict() {
  // This static serves this accessor alone; each accessor below keeps its own.
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "IconPict.png");
}
std::shared_ptr<Picture> QuorbelPict() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "QuorbelPict.png");
}
std::shared_ptr<Picture> TargetSystemPict() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "TargetSystemPict.png");
}
std::shared_ptr<Picture> BackPict() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "BackPict.png");
}
std::shared_ptr<Picture> FieldPict1() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "FieldPict1.png");
}
std::shared_ptr<Picture> FieldPict2() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "FieldPict2.png");
}
std::shared_ptr<Picture> CellPict1() {
  static std::shared_ptr<Picture> pic;
  // The two cell sheets are the only pictures loaded with the transparent flag.
  return LoadPicture(pic, "CellPict1.png", true);
}
std::shared_ptr<Picture> CellPict2() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "CellPict2.png", true);
}
std::shared_ptr<Picture> CompletePict() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "CompletePict.png");
}
std::shared_ptr<Picture> BtnPictM() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "BtnPictM.png");
}
std::shared_ptr<Picture> StartBtnPictN() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "StartBtnPictN.png");
}
std::shared_ptr<Picture> StartBtnPictR() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "StartBtnPictR.png");
}
std::shared_ptr<Picture> StartBtnPictD() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "StartBtnPictD.png");
}
std::shared_ptr<Picture> RetryBtnPictN() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "RetryBtnPictN.png");
}
std::shared_ptr<Picture> RetryBtnPictR() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "RetryBtnPictR.png");
}
std::shared_ptr<Picture> RetryBtnPictD() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "RetryBtnPictD.png");
}
std::shared_ptr<Picture> ResetBtnPictN() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "ResetBtnPictN.png");
}
std::shared_ptr<Picture> ResetBtnPictR() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "ResetBtnPictR.png");
}
std::shared_ptr<Picture> ResetBtnPictD() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "ResetBtnPictD.png");
}
std::shared_ptr<Picture> DigitPict() {
  static std::shared_ptr<Picture> pic;
  return LoadPicture(pic, "DigitPict.png");
}

std::shared_ptr<Sound> SoundVolSnd() { return LoadSound(soundVolSnd, "SoundVolSnd.wav"); }
std::shared_ptr<Sound> SilenceSnd() { return LoadSound(silenceSnd, "SilenceSnd.wav"); }
std::shared_ptr<Sound> MoveSnd1() { return LoadSound(moveSnd1, "MoveSnd1.wav"); }
std::shared_ptr<Sound> MoveSnd2() { return LoadSound(moveSnd2, "MoveSnd2.wav"); }
std::shared_ptr<Sound> CompleteSnd() { return LoadSound(completeSnd, "CompleteSnd.wav"); }

std::shared_ptr<MouseCursor> PointCursor() { return LoadCursor(pointCursor, 168); }
std::shared_ptr<MouseCursor> ButtonCursor() { return LoadCursor(buttonCursor, 169); }

// The loaded flags stay true, so after this each sound accessor returns nullptr. A cursor accessor
// called later loads its cursor again, because its cache is null.
void ReleaseAssetCaches() {
  for (SoundCache* cache : {&soundVolSnd, &silenceSnd, &moveSnd1, &moveSnd2, &completeSnd}) {
    cache->permaSound = nullptr;
  }
  pointCursor = nullptr;
  buttonCursor = nullptr;
}
