/*
 * Control owns its widget and deletes it on destruction. Geometry is read from and written to that
 * widget, so SetWidget must run before any of these calls.
 */
#include "framework/Control.h"

#include <QWidget>

#include "framework/Window.h"

Control::Control(class Window& window, std::string name) : window_(window), name_(std::move(name)) {}

Control::~Control() { delete widget_; }

void Control::SetWidget(QWidget* widget) {
  widget_ = widget;
  // Parenting to the window's content widget places the control inside the window.
  widget_->setParent(window_.ContentWidget());
  widget_->show();
}

int32_t Control::Left() const { return widget_->x(); }
int32_t Control::Top() const { return widget_->y(); }
int32_t Control::Width() const { return widget_->width(); }
int32_t Control::Height() const { return widget_->height(); }

void Control::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  widget_->setGeometry(left, top, width, height);
}
