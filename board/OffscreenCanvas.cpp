/*
 * Keeps one off-screen picture per canvas and shows it by copying. CreateOffscreen sizes and
 * allocates the picture, calls the OffscreenCreated and PaintOffscreen hooks, then asks for a
 * repaint; DisposeOffscreen clears the same state. PaintCanvas copies the picture unscaled or
 * stretched to the control, and fills the control white while no picture exists.
 */
#include "board/OffscreenCanvas.h"

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/Window.h"

OffscreenCanvas::OffscreenCanvas(class Window& window, std::string name)
    : Canvas(window, std::move(name)) {}

void OffscreenCanvas::Event_Open() {
  Initialize();
  Created.Raise(*this);
}

void OffscreenCanvas::Event_Paint(class Graphics& g) { PaintCanvas(g); }

void OffscreenCanvas::CreateOffscreen(int32_t depth, bool oldRenderer) {
  // Any other depth becomes 32; for example, 15 gives 32.
  ItsDepth = (depth == 1 || depth == 8 || depth == 16 || depth == 24) ? depth : 32;
  // A fixed size is used only when both of its dimensions are at least 1; otherwise the control's
  // current size is used.
  if (ItsFixedWidth >= 1 && ItsFixedHeight >= 1) {
    ItsWidth = ItsFixedWidth;
    ItsHeight = ItsFixedHeight;
  } else {
    ItsWidth = Width();
    ItsHeight = Height();
  }
  OffscreenPicture = Picture::Create(ItsWidth, ItsHeight, ItsDepth);
  // With no picture, sizes return to 0 and the graphics pointer to null, so PaintCanvas fills
  // white and GameField::PaintOffscreen returns at once.
  if (!OffscreenPicture) {
    OffscreenGraphics = nullptr;
    IsOffscreenAveil = false;
    ItsDepth = ItsWidth = ItsHeight = 0;
    return;
  }
  OffscreenGraphics = OffscreenPicture->Graphics();
  OffscreenGraphics->UseOldRenderer = oldRenderer;
  IsOffscreenAveil = true;
  // The hook runs before the first PaintOffscreen, so a subclass can prepare for drawing first.
  OffscreenCreated();
  PaintOffscreen();
  RefreshPicture(false);
}

void OffscreenCanvas::RefreshPicture(bool now) {
  // Refresh(false) only marks the control for a repaint; UpdateNow makes the window paint at once.
  Refresh(false);
  if (now) Window().UpdateNow();
}

void OffscreenCanvas::DisposeOffscreen() {
  ItsDepth = ItsWidth = ItsHeight = 0;
  OffscreenGraphics = nullptr;
  OffscreenPicture = nullptr;
  IsOffscreenAveil = false;
  OffscreenDisposed();
}

std::string OffscreenCanvas::VersionInfo() const { return "2012-05-03,1"; }

bool OffscreenCanvas::RefOffscreenAvail() const { return IsOffscreenAveil; }

int32_t OffscreenCanvas::GetMouseLocalX() const { return MouseX() - Left(); }
int32_t OffscreenCanvas::GetMouseLocalY() const { return MouseY() - Top(); }

// A control of no width or height has no matching picture point; 0 stands in. The product is
// taken in 64 bits so that a far-off point cannot overflow.
int32_t OffscreenCanvas::ScaledPosX(int32_t x) const {
  // Maps a control point to a picture point: width 384 and ItsWidth 192 give x 100 -> 50.
  return Width() == 0 ? 0 : static_cast<int32_t>(int64_t{x} * ItsWidth / Width());
}
int32_t OffscreenCanvas::ScaledPosY(int32_t y) const {
  return Height() == 0 ? 0 : static_cast<int32_t>(int64_t{y} * ItsHeight / Height());
}

bool OffscreenCanvas::IsPointIn(int32_t x, int32_t y) const {
  return x >= 0 && x < Width() && y >= 0 && y < Height();
}

void OffscreenCanvas::PaintCanvas(class Graphics& g) {
  if (!IsOffscreenAveil) {
    g.ForeColor = RGB(255, 255, 255);
    g.FillRect(0, 0, Width(), Height());
  } else if (ItsWidth == Width() && ItsHeight == Height()) {
    g.DrawPicture(OffscreenPicture, 0, 0);
  } else {
    g.DrawPicture(OffscreenPicture, 0, 0, Width(), Height(), 0, 0, ItsWidth, ItsHeight);
  }
}
