// Drawing the whole board into the off-screen picture, once per frame.
#include "app/Assets.h"
#include "board/GameField.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"

namespace {
// Draws one 64 x 64 tile of the cell sheet unscaled; a missing sheet draws nothing.
void DrawTile(Graphics& g, const std::shared_ptr<Picture>& sheet, int32_t column, int32_t colour,
              int32_t x, int32_t y) {
  if (sheet) g.DrawPicture(sheet, x, y, 64, 64, column * 64, colour * 64, 64, 64);
}
}  // namespace

void GameField::PaintOffscreen() {
  if (!OffscreenGraphics) return;
  class Graphics& g = *OffscreenGraphics;

  const bool second = CellColorIndex == 1;
  if (auto field = second ? FieldPict2() : FieldPict1()) g.DrawPicture(field, 0, 0);
  const std::shared_ptr<Picture> sheet = second ? CellPict2() : CellPict1();

  for (int32_t i = 0; i < 9; ++i) {
    const auto& cell = ItsCellArrey[i];
    const int32_t x = (i % 3) * 64, y = (i / 3) * 64, o = cell[2];
    if (cell[0] >= 0) DrawTile(g, sheet, o, cell[0], x, y);
    if (cell[1] >= 0) DrawTile(g, sheet, (o + 4) % 8, cell[1], x, y);
  }

  // The semicircle in flight, half-way between its source and the lone cell.
  if (ItsCellMove >= 0 && ItsTarget[0] >= 0) {
    const int32_t t = ItsTarget[0], o = ItsCellArrey[t][2];
    const int32_t shiftX = o % 4 == 0 ? GameAction * 32 : 0;
    const int32_t shiftY = o % 4 == 0 ? 0 : GameAction * 32;
    const int32_t column = ItsCellArrey[t][0] < 0 ? o : (o + 4) % 8;
    DrawTile(g, sheet, column, ItsCellMove, (t % 3) * 64 + shiftX, (t / 3) * 64 + shiftY);
  }

  if (IsGameCompleted && MsgWait > 0) {
    if (auto complete = CompletePict()) g.DrawPicture(complete, 64, 64);
    --MsgWait;
  }
}
