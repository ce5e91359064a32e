/*
 * Wraps a Qt plain-text editor as a text area control; each method reaches the editor through the
 * control's widget. Colours and the selection setting are kept in fields and rebuilt into one
 * palette at each change, so a later setting never drops an earlier one.
 */
#include "framework/TextArea.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {
// The cast holds because the constructor gives the control a QPlainTextEdit as its widget.
QPlainTextEdit& EditOf(const Control& control) { return *static_cast<QPlainTextEdit*>(control.Widget()); }
}  // namespace

TextArea::TextArea(class Window& window, std::string name) : Control(window, std::move(name)) {
  auto* edit = new QPlainTextEdit();
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setTabChangesFocus(true);
  SetWidget(edit);
}

void TextArea::SetText(const std::string& text) {
  // Qt ends a paragraph at CR, LF and CR LF alike.
  EditOf(*this).setPlainText(QString::fromStdString(text));
}

std::string TextArea::Text() const {
  QString text = EditOf(*this).toPlainText();
  // Qt returns LF between paragraphs; each becomes CR, so "a\r\nb" set in comes back as "a\rb".
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return text.toStdString();
}

void TextArea::SetReadOnly(bool readOnly) { EditOf(*this).setReadOnly(readOnly); }
bool TextArea::ReadOnly() const { return EditOf(*this).isReadOnly(); }

void TextArea::SetScrollbarVertical(bool shown) {
  EditOf(*this).setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TextArea::SetBorder(bool border) { EditOf(*this).setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame); }

void TextArea::SetTextStyle(const TextStyle& style) { framework_internal::ApplyTextStyle(EditOf(*this), style); }

void TextArea::SetTextColor(Color color) {
  textColor_ = color;
  ApplyPalette();
}

void TextArea::SetBackColor(Color color) {
  backColor_ = color;
  ApplyPalette();
}

void TextArea::SetHideSelection(bool hide) {
  hideSelection_ = hide;
  ApplyPalette();
}

void TextArea::ApplyPalette() {
  QPlainTextEdit& edit = EditOf(*this);
  // Built afresh from the application's palette each time, so a colour that was never set keeps
  // the platform's default.
  QPalette palette = QApplication::palette(&edit);
  auto qcolor = [](Color c) { return QColor(c.Red, c.Green, c.Blue); };
  if (textColor_) palette.setColor(QPalette::Text, qcolor(*textColor_));
  if (backColor_) palette.setColor(QPalette::Base, qcolor(*backColor_));
  if (hideSelection_) {
    // Without the focus, selected text looks like the rest.
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, palette.brush(QPalette::Inactive, QPalette::Base));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText, palette.brush(QPalette::Inactive, QPalette::Text));
  }
  edit.setPalette(palette);
}
