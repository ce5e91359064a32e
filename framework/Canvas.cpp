#include "framework/Canvas.h"

#include <QCursor>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "framework/Dispatch.h"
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
    canvas_.repaintPending_ = false;
    QPainter painter(this);
    if (canvas_.Backdrop) painter.drawImage(0, 0, canvas_.Backdrop->ImageForDrawing());
    class Graphics g(painter, width(), height());
    canvas_.painting_ = true;
    framework_internal::Dispatch([&] { canvas_.Event_Paint(g); });
    canvas_.painting_ = false;
    if (canvas_.ownPicture_) painter.drawImage(0, 0, canvas_.ownPicture_->Image());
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
  Widget()->update();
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
