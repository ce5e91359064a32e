#pragma once
// A board on a window, with its state open to the tests, and optionally a resources folder whose
// pictures are solid colours, so every drawing can be told apart by reading pixels.
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

#include "TempFolder.h"
#include "TestWindow.h"
#include "board/GameField.h"
#include "framework/Color.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/Resources.h"

class OpenField : public GameField {
 public:
  using GameField::GameField;
  using GameField::CellFlush;
  using GameField::CellInit;
  using GameField::CellReset;
  using GameField::CellRestore;
  using GameField::CellSave;
  using GameField::CellUpdate;
  using GameField::CellColorIndex;
  using GameField::GameAction;
  using GameField::GameCommand;
  using GameField::GamePhase;
  using GameField::IsGameCompleted;
  using GameField::ItsCellArrey;
  using GameField::ItsCellMove;
  using GameField::ItsTarget;
  using GameField::MouseClick;
  using GameField::MsgWait;
  using GameField::OffscreenPicture;
  using GameField::PaintOffscreen;
  using GameField::SavedCellArrey;
  using GameField::SavedDataAvail;
  using GameField::SubPhase;
};

// Fixture colours: the tile of sheet set s, column k, colour row c, and the two board pictures.
inline Color TileColor(int set, int column, int colour) {
  return RGB(20 + column * 25, 20 + colour * 25, set == 0 ? 90 : 180);
}
inline Color FieldColor(int set) { return set == 0 ? RGB(1, 2, 3) : RGB(4, 5, 6); }
inline Color CompleteColor() { return RGB(250, 0, 250); }

inline void WriteFixturePictures(const std::filesystem::path& folder) {
  for (int set = 0; set < 2; ++set) {
    QImage sheet(512, 576, QImage::Format_RGB32);
    for (int k = 0; k < 8; ++k) {
      for (int c = 0; c < 9; ++c) {
        Color t = TileColor(set, k, c);
        for (int y = 0; y < 64; ++y) {
          for (int x = 0; x < 64; ++x) sheet.setPixel(k * 64 + x, c * 64 + y, qRgb(t.Red, t.Green, t.Blue));
        }
      }
    }
    // One white pixel per tile, at its top-left corner, to see transparency at work.
    for (int k = 0; k < 8; ++k) {
      for (int c = 0; c < 9; ++c) sheet.setPixel(k * 64, c * 64, qRgb(255, 255, 255));
    }
    const std::string n = std::to_string(set + 1);
    sheet.save(QString::fromStdString((folder / ("CellPict" + n + ".png")).string()));
    QImage field(192, 192, QImage::Format_RGB32);
    Color f = FieldColor(set);
    field.fill(qRgb(f.Red, f.Green, f.Blue));
    field.save(QString::fromStdString((folder / ("FieldPict" + n + ".png")).string()));
  }
  QImage complete(64, 64, QImage::Format_RGB32);
  complete.fill(qRgb(250, 0, 250));
  complete.save(QString::fromStdString((folder / "CompletePict.png").string()));
}

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixturePictures(resources.Path());
    SetApplicationBundleResourcesOverride(resources.Path());
    window = std::make_unique<TestWindow>([this](TestWindow& w) {
      field = w.Add<OpenField>("TheGameField");
      field->SetBounds(4, 4, 192, 192);
      field->Created.Bind([](OffscreenCanvas& c) { c.CreateOffscreen(8, true); });
    });
    window->Show();
  }
  void TearDown() override { SetApplicationBundleResourcesOverride(std::nullopt); }

  Color At(int x, int y) { return field->OffscreenPicture->Graphics()->Pixel(x, y); }

  TempFolder resources;
  std::unique_ptr<TestWindow> window;
  OpenField* field = nullptr;
};
