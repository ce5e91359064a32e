/*
 * Backs a Label with a plain-text, vertically centred QLabel, and reads and writes its text,
 * style, colour and alignment through it.
 */
#include "framework/Label.h"

#include <QLabel>

namespace {
// The cast holds because the constructor always installs a QLabel as the widget.
QLabel& LabelOf(const Control& control) { return *static_cast<QLabel*>(control.Widget()); }
}  // namespace

Label::Label(class Window& window, std::string name) : Control(window, std::move(name)) {
  auto* label = new QLabel();
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetWidget(label);
}

void Label::SetText(const std::string& text) { LabelOf(*this).setText(QString::fromStdString(text)); }

std::string Label::Text() const { return LabelOf(*this).text().toStdString(); }

void Label::SetTextStyle(const TextStyle& style) { framework_internal::ApplyTextStyle(LabelOf(*this), style); }

void Label::SetTextColor(Color color) {
  QLabel& label = LabelOf(*this);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, QColor(color.Red, color.Green, color.Blue));
  label.setPalette(palette);
}

void Label::SetTextAlign(int32_t align) {
  Qt::Alignment horizontal = Qt::AlignLeft;
  // Any other code, such as 0, 1 or 7, gives left; vertical centring is kept each time.
  if (align == 2) horizontal = Qt::AlignHCenter;
  if (align == 3) horizontal = Qt::AlignRight;
  LabelOf(*this).setAlignment(horizontal | Qt::AlignVCenter);
}
