#pragma once
// A canvas control: the program draws it in its Paint event and receives its mouse events.
// A subclass handles an event in its Event_ method; the default offers it to the owner.
#include <cstdint>
#include <memory>

#include "framework/Control.h"
#include "framework/Event.h"

class DrawingPass;
class Graphics;
class MouseCursor;
class Picture;

class Canvas : public Control {
 public:
  Canvas(class Window& window, std::string name);
  ~Canvas() override;

  // Events for the owner; the mouse positions are in control coordinates. While a button is
  // held, MouseExit and MouseEnter follow the pointer leaving and re-entering the control.
  Event<void(Canvas&)> Open;
  Event<void(Canvas&, Graphics&)> Paint;
  Event<bool(Canvas&, int32_t, int32_t)> MouseDown;
  Event<void(Canvas&, int32_t, int32_t)> MouseDrag;
  Event<void(Canvas&, int32_t, int32_t)> MouseUp;
  Event<void(Canvas&, int32_t, int32_t)> MouseMove;
  Event<void(Canvas&)> MouseEnter;
  Event<void(Canvas&)> MouseExit;

  // Drawn behind everything the canvas paints; the layout may set it.
  std::shared_ptr<Picture> Backdrop;

  // The cursor shown while the pointer is over the control; nullptr for the default one.
  void SetMouseCursor(std::shared_ptr<class MouseCursor> cursor);
  std::shared_ptr<class MouseCursor> MouseCursor() const { return cursor_; }

  // Asks for a repaint of the whole control. The background is never erased first: every
  // paint draws the whole control. The repaint comes from the event loop, or from the window's
  // UpdateNow; a repaint that would show exactly what the control already shows goes no further
  // than the Paint event.
  virtual void Refresh(bool eraseBackground = false);

  // The canvas's own graphics context; what is drawn there shows over the Paint event's drawing.
  // Outside a paint event, asking for it also asks for a repaint.
  class Graphics* Graphics();

  // The pointer position in the window's coordinates.
  int32_t MouseX() const;
  int32_t MouseY() const;

  // Framework use: true while a repaint asked for is still to come.
  bool RepaintPending() const { return repaintPending_; }
  // Framework use: carries out the repaint asked for, if any; at once when now is true.
  void Present(bool now);

 protected:
  virtual void Event_Open() { Open.Raise(*this); }
  virtual void Event_Paint(class Graphics& g) { Paint.Raise(*this, g); }
  virtual bool Event_MouseDown(int32_t x, int32_t y) { return MouseDown.Raise(*this, x, y); }
  virtual void Event_MouseDrag(int32_t x, int32_t y) { MouseDrag.Raise(*this, x, y); }
  virtual void Event_MouseUp(int32_t x, int32_t y) { MouseUp.Raise(*this, x, y); }
  virtual void Event_MouseMove(int32_t x, int32_t y) { MouseMove.Raise(*this, x, y); }
  virtual void Event_MouseEnter() { MouseEnter.Raise(*this); }
  virtual void Event_MouseExit() { MouseExit.Raise(*this); }

 private:
  class Surface;
  friend class Surface;
  void OpenControl() override;
  // What a paint of the control draws: the backdrop, the Paint event's drawing, the own picture.
  std::unique_ptr<DrawingPass> RecordFrame();

  std::shared_ptr<class MouseCursor> cursor_;
  std::shared_ptr<Picture> ownPicture_;
  std::unique_ptr<DrawingPass> prepared_;  // recorded by Present for its paint; a later request drops it
  std::unique_ptr<DrawingPass> shown_;     // what the screen shows, when known
  int32_t shownWidth_ = 0;
  int32_t shownHeight_ = 0;
  bool repaintPending_ = false;
  bool presentQueued_ = false;
  bool painting_ = false;
  bool tracking_ = false;
  bool pointerInside_ = false;
};
