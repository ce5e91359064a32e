// Zorvane: start-up. Until the application shell stands, a plain window shows the board.
#include "board/GameField.h"
#include "framework/Application.h"
#include "framework/Framework.h"
#include "framework/Window.h"

namespace {
class BoardWindow : public Window {
 protected:
  void Layout() override {
    SetTitle("Zorvane");
    SetSize(200, 200);
  }
  void CreateControls() override {
    auto* board = AddControl<GameField>("TheGameField");
    board->SetBounds(4, 4, 192, 192);
    board->Created.Bind([](OffscreenCanvas& canvas) { canvas.CreateOffscreen(8, true); });
  }
};
}  // namespace

int main(int argc, char** argv) {
  Framework framework(argc, argv);
  Application app;
  app.Register();
  app.AutoQuit = true;
  BoardWindow window;
  return app.Run();
}
