/*
 * Draws a push button from state pictures and runs its press, drag and release cycle.
 * Event_MouseDown arms the button (ButtonActive) and shows it pushed only when the press passes
 * the mask test. Event_MouseDrag then tracks whether the pointer is still on the live area, and
 * Event_MouseUp raises Action only if it is. Separately, CursorUpdate and SetCursorOn install or
 * withdraw ButtonCursor as the pointer crosses the live area, and CursorOn records which of the
 * two is current.
 */
#include "components/PictureButton.h"

#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/NilObjectException.h"
#include "framework/Picture.h"

PictureButton::PictureButton(class Window& window, std::string name) : Canvas(window, std::move(name)) {}

void PictureButton::Event_MouseExit() {
  // Leaving during a tracked press withdraws the cursor; otherwise the control's cursor stays set,
  // since the platform shows it only over the control anyway.
  if (ButtonActive && CursorOn) SetCursorOn(false);
}

void PictureButton::Event_MouseMove(int32_t, int32_t) {
  if (!IsMouseDown()) CursorUpdate();
}

void PictureButton::Event_MouseDrag(int32_t x, int32_t y) {
  if (!ButtonActive) return;
  // The bounds check is needed because PassesPressTest passes every point when there is no mask.
  // Repainting only on a change avoids a redraw on every drag step.
  const bool inside = x >= 0 && x < Width() && y >= 0 && y < Height() && PassesPressTest(x, y);
  if (inside == ButtonPushed) return;
  ButtonPushed = inside;
  Refresh(false);
}

void PictureButton::Event_MouseUp(int32_t, int32_t) {
  if (ButtonActive) {
    if (ButtonPushed) {
      ButtonPushed = false;
      // The button is disabled and repainted before Action is raised, so the Action handler
      // already sees it disabled.
      if (SelfDisableMode) ButtonEnabled = false;
      Refresh(false);
      Action.Raise(*this);
    }
    ButtonActive = false;
  }
  // Event_MouseMove skips cursor updates while the mouse is down, so the cursor catches up here
  // after the release.
  CursorUpdate();
}

bool PictureButton::Event_MouseDown(int32_t x, int32_t y) {
  if (!ButtonEnabled) return false;
  if (PassesPressTest(x, y)) {
    ButtonPushed = true;
    ButtonActive = true;
    Refresh(false);
  }
  return true;  // a press off the live area is taken too, and does nothing
}

void PictureButton::Event_Paint(class Graphics&) {
  // Disabled takes precedence over pushed, so a button disabled mid-press draws its disabled
  // picture.
  const std::shared_ptr<Picture>& shown = !ButtonEnabled ? PictureOnDisabled
                                          : ButtonPushed ? PictureOnPushed
                                                         : PictureOnEnabled;
  if (shown) Graphics()->DrawPicture(shown, 0, 0);
}

void PictureButton::Event_Open() {
  // The layout picture becomes the default for all three states and then leaves Backdrop. SetUp is
  // raised last, so whatever the owner sets in it overrides these defaults.
  PictureOnEnabled = Backdrop;
  PictureOnDisabled = Backdrop;
  PictureOnPushed = Backdrop;
  Backdrop = nullptr;
  MaskPicture = nullptr;
  ButtonCursor = nullptr;
  SelfDisableMode = false;
  ButtonEnabled = true;
  ButtonPushed = false;
  ButtonActive = false;
  CursorOn = false;
  SetUp.Raise(*this);
}

void PictureButton::ButtonEnable() {
  ButtonEnabled = true;
  Refresh(false);
  CursorUpdate();
}

void PictureButton::ButtonDisable() {
  ButtonEnabled = false;
  Refresh(false);
  CursorUpdate();
}

void PictureButton::SetPictureOnEnabled(std::shared_ptr<Picture> p) { PictureOnEnabled = std::move(p); }
void PictureButton::SetPictureOnDisabled(std::shared_ptr<Picture> p) { PictureOnDisabled = std::move(p); }
void PictureButton::SetPictureOnPushed(std::shared_ptr<Picture> p) { PictureOnPushed = std::move(p); }

void PictureButton::SetMask(const std::shared_ptr<Picture>& p) {
  const Picture& source = Deref(p);
  // The copy has the source's size at depth 1, so the later pixel tests read it as black or white.
  auto mask = Picture::Create(source.Width(), source.Height(), 1);
  class Graphics& g = *Deref(mask).Graphics();
  g.UseOldRenderer = true;
  g.DrawPicture(p, 0, 0);
  MaskPicture = std::move(mask);
}

std::string PictureButton::VersionInfo() const { return "2012-04-28,1"; }

void PictureButton::SetCursor(std::shared_ptr<class MouseCursor> c) { ButtonCursor = std::move(c); }

void PictureButton::CursorUpdate() {
  const bool onLiveArea = PointerOnLiveArea();
  if (onLiveArea && !CursorOn) {
    SetCursorOn(true);
  } else if (!onLiveArea && CursorOn) {
    SetCursorOn(false);
  }
}

void PictureButton::SetSelfDisable(bool b) { SelfDisableMode = b; }

bool PictureButton::RefButtonEnable() const { return ButtonEnabled; }

Color PictureButton::MaskPixel(int32_t x, int32_t y) const {
  // MaskPixel indexes MaskPicture directly, so callers must first make sure a mask exists.
  if (x < 0 || y < 0 || x >= MaskPicture->Width() || y >= MaskPicture->Height()) return RGB(255, 255, 255);
  return MaskPicture->Graphics()->Pixel(x, y);
}

bool PictureButton::PassesPressTest(int32_t x, int32_t y) const {
  // A press passes when the mask pixel's value is below 0.5. The cursor test in PointerOnLiveArea
  // instead demands exact black, and on a one-bit mask the two tests agree.
  return !MaskPicture || MaskPixel(x, y).Value() < 0.5;
}

bool PictureButton::PointerOnLiveArea() const {
  // Without a cursor or while disabled there is no live area, so CursorUpdate withdraws any
  // installed cursor.
  if (!ButtonCursor || !ButtonEnabled) return false;
  if (!MaskPicture) return true;
  // Subtracting Left and Top turns the pointer position into control coordinates, matching the
  // coordinates the mouse events receive.
  const int32_t px = MouseX() - Left();
  const int32_t py = MouseY() - Top();
  return px >= 0 && px < Width() && py >= 0 && py < Height() && MaskPixel(px, py) == RGB(0, 0, 0);
}

void PictureButton::SetCursorOn(bool on) {
  SetMouseCursor(on ? ButtonCursor : nullptr);
  if (on) {
    MouseIn.Raise(*this);
  } else {
    MouseOut.Raise(*this);
  }
  // CursorOn changes only after MouseIn or MouseOut is raised, so their handlers still see the
  // previous state.
  CursorOn = on;
}
