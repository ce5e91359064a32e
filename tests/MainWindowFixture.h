#pragma once
// A real main window on the offscreen platform, opened as start-up opens it: an application
// object whose Open ran against a temporary Preferences folder, the shared menu bar, and a
// recording sound backend. Time stands still except in Tick, which moves the clock by exactly one
// interval and lets the window's timer poll, so every tick runs the window's real tick handler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "TempConfigDir.h"
#include "app/Appl.h"
#include "app/MainWindow.h"
#include "app/Menu.h"
#include "board/GameField.h"
#include "components/CounterDisplay.h"
#include "components/PictureButton.h"
#include "framework/Clock.h"
#include "framework/Input.h"
#include "framework/Random.h"
#include "framework/Resources.h"

// One recording backend for the whole test program: the game's sounds load once per run.
inline RecordingSoundBackend& RecordedSounds() {
  static ScopedRecordingSoundBackend backend;
  return *backend;
}

class MainWindowTest : public ::testing::Test {
 protected:
  static constexpr const char* kPrefsFile = "Zorvaneの設定";

  void SetUp() override {
    RecordedSounds().ClearPlays();
    SetApplicationBundleResourcesOverride(std::filesystem::path(std::getenv("ZORVANE_SOURCE_DIR")) /
                                          "resources");
    SetMicrosecondsSource([this] { return now; });
  }
  void TearDown() override {
    MainWindow::Release();
    Menu::Release();
    SetMicrosecondsSource(nullptr);
    SetRndSource(nullptr);
    SetControlKeySource(nullptr);
    SetApplicationBundleResourcesOverride(std::nullopt);
  }

  // Start-up with the preference data that an earlier run stored ("" for a first run).
  MainWindow& Open(const std::string& stored = "") {
    if (!stored.empty()) {
      ApplPreferences earlier(kPrefsFile, "Vurk");
      earlier.Restore();
      earlier.SetData(stored);
      earlier.Save();
    }
    app.SetMenuBar(Menu::Instance());
    app.Register();
    app.Event_Open();
    window = &MainWindow::Instance();
    window->Show();
    now += 1;  // each tick then lands just past its grid point
    return *window;
  }

  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      now += 100000;
      window->GameHeltz().Event_Action();
    }
  }
  // Ticks until the board takes input again.
  void Settle() {
    for (int i = 0; i < 40 && !Board().IsOperationAvail(); ++i) Tick();
    ASSERT_TRUE(Board().IsOperationAvail());
  }
  // A key press while the window is in front, with the control key up or down.
  bool Key(const std::string& key, bool control = false) {
    SetControlKeySource([control] { return control; });
    return window->Event_KeyDown(key);
  }
  // Each key as a move, played to its end.
  void Play(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      const bool control = key.front() == '^';
      Key(control ? key.substr(1) : key, control);
      Settle();
    }
  }

  // The next Start deals the same game: 999 right turns of the centre, a slide from above, and a
  // turn of that cell. "^8", "5" solves it in two moves; "8" four times turns cell 1 once round.
  void NextDealIsKnown() {
    draws = 0;
    SetRndSource([this] { return ++draws == 1000 ? 1.5 / 600 : 0.0; });
  }
  static std::vector<std::string> Solve(int extraRounds = 0) {
    std::vector<std::string> keys;
    for (int i = 0; i < 4 * extraRounds; ++i) keys.push_back("8");
    keys.push_back("^8");
    keys.push_back("5");
    return keys;
  }
  // Start with the known deal, played to its end.
  void StartKnownGame() {
    NextDealIsKnown();
    window->ActionStart();
    Settle();
  }

  GameField& Board() const { return window->TheGameField(); }
  int32_t Steps() const { return window->ItsStepCount->GetValue(); }
  int32_t ShortRecord() const { return window->ItsShortRecord->GetValue(); }
  int32_t LongRecord() const { return window->ItsLongRecord->GetValue(); }
  std::string Data() const { return app.ItsPrefs->GetData(); }
  // Start, Retry and Reset buttons: "+" enabled, "-" disabled.
  std::string Buttons() const {
    std::string shown;
    for (PictureButton* b : {&window->StartButton(), &window->RetryButton(), &window->ResetButton()}) {
      shown += b->RefButtonEnable() ? "+" : "-";
    }
    return shown;
  }

  double now = 1e6;
  int draws = 0;
  TempConfigDir config;
  Appl app;
  MainWindow* window = nullptr;
};
