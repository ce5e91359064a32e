#pragma once
// A push button drawn entirely from pictures: one for enabled, one while pushed, one while
// disabled. An optional one-bit mask limits where it reacts to the mouse (black pixels are live),
// and an optional cursor shows while the pointer rests on that live area.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Canvas.h"
#include "framework/Color.h"
#include "framework/Event.h"

class MouseCursor;
class Picture;

class PictureButton : public Canvas {
 public:
  PictureButton(class Window& window, std::string name);

  // A click on the live area has been completed.
  Event<void(PictureButton&)> Action;
  // The button has opened and taken its layout picture; the owner configures it here.
  Event<void(PictureButton&)> SetUp;
  // The button has installed (withdrawn) its cursor.
  Event<void(PictureButton&)> MouseIn;
  Event<void(PictureButton&)> MouseOut;

  void Event_MouseExit() override;
  void Event_MouseMove(int32_t x, int32_t y) override;
  void Event_MouseDrag(int32_t x, int32_t y) override;
  void Event_MouseUp(int32_t x, int32_t y) override;
  bool Event_MouseDown(int32_t x, int32_t y) override;
  void Event_Paint(class Graphics& g) override;
  void Event_Open() override;

  // Both repaint and update the cursor, even when the state does not change.
  virtual void ButtonEnable();
  virtual void ButtonDisable();
  // The pictures of the three states (nil draws nothing); they show at the next repaint.
  virtual void SetPictureOnEnabled(std::shared_ptr<Picture> p);
  virtual void SetPictureOnDisabled(std::shared_ptr<Picture> p);
  virtual void SetPictureOnPushed(std::shared_ptr<Picture> p);
  // Replaces the mask by a one-bit copy of p; raises the nil-object error for a nil p.
  virtual void SetMask(const std::shared_ptr<Picture>& p);
  virtual std::string VersionInfo() const;
  // The cursor for the live area (nil for none); it shows from the next cursor update.
  virtual void SetCursor(std::shared_ptr<class MouseCursor> c);
  // True: a completed click disables the button.
  virtual void SetSelfDisable(bool b);
  virtual bool RefButtonEnable() const;

 protected:
  // Installs or withdraws the cursor as the pointer is on or off the live area.
  virtual void CursorUpdate();

  std::shared_ptr<Picture> PictureOnEnabled;
  std::shared_ptr<Picture> PictureOnPushed;
  std::shared_ptr<Picture> PictureOnDisabled;
  bool ButtonEnabled = false;
  bool ButtonPushed = false;
  std::shared_ptr<Picture> MaskPicture;
  std::shared_ptr<class MouseCursor> ButtonCursor;
  bool CursorOn = false;
  bool SelfDisableMode = false;
  bool ButtonActive = false;

 private:
  // The mask's colour at a control point; outside the mask, white (not live).
  Color MaskPixel(int32_t x, int32_t y) const;
  bool PassesPressTest(int32_t x, int32_t y) const;
  bool PointerOnLiveArea() const;
  void SetCursorOn(bool on);
};
