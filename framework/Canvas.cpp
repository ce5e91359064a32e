#include "framework/Canvas.h"

#include <QCursor>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "framework/Dispatch.h"
#include "framework/DrawingPass.h"
#include "framework/Graphics.h"
#include "framework/Input.h"
#include "framework/MouseCursor.h"
#include "framework/NilObjectException.h"
#include "framework/Picture.h"
#include "framework/Window.h"

// The widget that shows a canvas and hands its events to it.
class Canvas::Surface : public QWidget {
 public:
  explicit Surface(Canvas& canvas) : canvas_(canvas) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Every paint draws the newest content, so it settles a request still to come. A paint that
    // Present asked for shows what Present recorded (a later request drops that frame), and the
    // screen then holds that; a paint of Qt's own (an exposure, the repaint of another control
    // inside UpdateNow, a grab) raises Paint itself and leaves the screen unknown.
    canvas_.repaintPending_ = false;
    const bool asked = canvas_.prepared_ != nullptr;
    std::unique_ptr<DrawingPass> frame = asked ? std::move(canvas_.prepared_) : canvas_.RecordFrame();
    {
      QPainter painter(this);
      frame->ApplyTo(painter);
    }
    frame->ForgetPixels();
    canvas_.shown_ = asked ? std::move(frame) : nullptr;
    canvas_.shownWidth_ = width();
    canvas_.shownHeight_ = height();
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (canvas_.tracking_) return;  // a second button during a tracked press
    const QPoint at = event->position().toPoint();
    canvas_.pointerInside_ = true;
    framework_internal::SetCurrentPressContextual(event->button() == Qt::RightButton);
    bool accepted = false;
    framework_internal::Dispatch([&] { accepted = canvas_.Event_MouseDown(at.x(), at.y()); });
    framework_internal::SetCurrentPressContextual(false);
    canvas_.tracking_ = accepted;
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    if (event->buttons() != Qt::NoButton) {
      // The widget holds the mouse while a button is down, so Qt reports leaving only after the
      // release; report it as the pointer crosses the edge instead.
      PointerInside(rect().contains(at));
      if (canvas_.tracking_) framework_internal::Dispatch([&] { canvas_.Event_MouseDrag(at.x(), at.y()); });
    } else {
      framework_internal::Dispatch([&] { canvas_.Event_MouseMove(at.x(), at.y()); });
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!canvas_.tracking_ || event->buttons() != Qt::NoButton) return;
    canvas_.tracking_ = false;
    const QPoint at = event->position().toPoint();
    framework_internal::Dispatch([&] { canvas_.Event_MouseUp(at.x(), at.y()); });
  }

  void enterEvent(QEnterEvent*) override { PointerInside(true); }
  void leaveEvent(QEvent*) override { PointerInside(false); }

 private:
  // Raises MouseEnter or MouseExit when the pointer's side of the control's edge changes.
  void PointerInside(bool inside) {
    if (inside == canvas_.pointerInside_) return;
    canvas_.pointerInside_ = inside;
    if (inside) {
      framework_internal::Dispatch([&] { canvas_.Event_MouseEnter(); });
    } else {
      framework_internal::Dispatch([&] { canvas_.Event_MouseExit(); });
    }
  }

  Canvas& canvas_;
};

Canvas::Canvas(class Window& window, std::string name) : Control(window, std::move(name)) {
  SetWidget(new Surface(*this));
}

Canvas::~Canvas() = default;

void Canvas::OpenControl() {
  framework_internal::Dispatch([&] { Event_Open(); });
}

void Canvas::SetMouseCursor(std::shared_ptr<class MouseCursor> cursor) {
  cursor_ = std::move(cursor);
  if (cursor_) {
    Widget()->setCursor(cursor_->Cursor());
  } else {
    Widget()->unsetCursor();
  }
}

void Canvas::Refresh(bool) {
  repaintPending_ = true;
  prepared_.reset();  // a frame recorded before this request is out of date
  if (presentQueued_) return;
  presentQueued_ = true;
  // Queued on the widget, so that it is dropped with the control.
  QMetaObject::invokeMethod(
      Widget(),
      [this] {
        presentQueued_ = false;
        Present(false);
      },
      Qt::QueuedConnection);
}

void Canvas::Present(bool now) {
  if (!repaintPending_) return;
  repaintPending_ = false;
  QWidget* widget = Widget();
  if (!widget->isVisible()) return;  // it is painted when it shows
  std::unique_ptr<DrawingPass> frame = RecordFrame();
  const QSize size = widget->size();
  if (shown_ && size == QSize(shownWidth_, shownHeight_) && frame->SameAs(*shown_) && frame->Repeatable(size))
    return;
  prepared_ = std::move(frame);
  if (now) {
    widget->repaint();
    prepared_.reset();  // not painted yet (the window is not on screen): the next paint records anew
  } else {
    widget->update();
  }
}

std::unique_ptr<DrawingPass> Canvas::RecordFrame() {
  auto frame = std::make_unique<DrawingPass>();
  const int32_t width = Widget()->width(), height = Widget()->height();
  class Graphics under(*frame, width, height), g(*frame, width, height), over(*frame, width, height);
  under.UseOldRenderer = over.UseOldRenderer = true;
  if (Backdrop) under.DrawPicture(Backdrop, 0, 0);
  painting_ = true;
  framework_internal::Dispatch([&] { Event_Paint(g); });
  painting_ = false;
  if (ownPicture_) over.DrawPicture(ownPicture_, 0, 0);
  return frame;
}

class Graphics* Canvas::Graphics() {
  if (!ownPicture_ || ownPicture_->Width() != Width() || ownPicture_->Height() != Height()) {
    ownPicture_ = Picture::Create(std::max(1, Width()), std::max(1, Height()), 32);
    if (!ownPicture_) throw NilObjectException();
  }
  if (!painting_) Refresh();
  return ownPicture_->Graphics();
}

int32_t Canvas::MouseX() const {
  if (const auto& source = framework_internal::PointerPositionSource()) return source().X;
  return Window().ContentWidget()->mapFromGlobal(QCursor::pos()).x();
}

int32_t Canvas::MouseY() const {
  if (const auto& source = framework_internal::PointerPositionSource()) return source().Y;
  return Window().ContentWidget()->mapFromGlobal(QCursor::pos()).y();
}
