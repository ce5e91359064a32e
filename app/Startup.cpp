#include "app/Startup.h"

#include <cstdio>
#include <memory>

#include "app/Appl.h"
#include "app/Assets.h"
#include "app/MainWindow.h"
#include "app/Menu.h"
#include "framework/FileType.h"
#include "framework/Framework.h"
#include "framework/QuitOnSignals.h"
#include "framework/SingleInstance.h"

namespace {
// The program's one declared file type; nothing reads it (the preferences store spells its own
// type and creator).
std::unique_ptr<FileType> pPrefsData;

void InitFileTypes() {
  pPrefsData = std::make_unique<FileType>();
  pPrefsData->Name = "PrefsData";
  pPrefsData->Extensions = {};
  pPrefsData->MacType = "PREF";
  pPrefsData->MacCreator = "Vurk";
}

std::unique_ptr<Appl> NewAppInstance() {
  auto app = std::make_unique<Appl>();
  app->SetMenuBar(Menu::Instance());
  app->Register();
  return app;
}

void ApplicationAddMenuHandlers(Appl& app) {
  app.AddMenuHandler("AppleAbout", [&app](int32_t) { return app.AppleAbout_Action(); });
  app.AddMenuHandler("HelpApp", [&app](int32_t) { return app.HelpApp_Action(); });
  app.AddMenuHandler("GameMenuSoundVol", [&app](int32_t index) { return app.GameMenuSoundVol_Action(index); });
}
}  // namespace

int RunZorvane(int& argc, char** argv) {
  Framework framework(argc, argv);
  // One copy per user's preferences: a second start brings the running game to the front and
  // ends, so neither copy overwrites the other's record and settings. When the running game does
  // not answer, nothing on the screen shows why this start ends, so it says so and fails.
  SingleInstance singleInstance;
  if (singleInstance.AnotherCopyRuns()) {
    if (singleInstance.RunningCopyCameForward()) return 0;
    std::fputs(
        "zorvane: another copy is already running for these preferences but did not answer; "
        "not starting a second one\n",
        stderr);
    return 1;
  }
  InitFileTypes();
  std::unique_ptr<Appl> app = NewAppInstance();
  ApplicationAddMenuHandlers(*app);
  // A logout, a closed session or Ctrl-C quits as the Quit command does, so the preferences are
  // saved.
  QuitOnSignals quitOnSignals;
  MainWindow::Instance();
  const int status = app->Run();

  // Shut-down, while the framework still stands: the windows, then the cached sounds and
  // cursors, the menu bar and the file type. Pictures live until the process ends.
  MainWindow::Release();
  ReleaseAssetCaches();
  Menu::Release();
  pPrefsData.reset();
  return status;
}
