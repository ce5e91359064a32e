#include "framework/TextStyle.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace framework_internal {
void ApplyTextStyle(QWidget& widget, const TextStyle& style) {
  QFont font = QApplication::font();
  if (style.TextFont != "System") font.setFamily(QString::fromStdString(style.TextFont));
  if (style.TextSize > 0) font.setPixelSize(style.TextSize);
  font.setBold(style.Bold);
  font.setItalic(style.Italic);
  font.setUnderline(style.Underline);
  widget.setFont(font);
}
}  // namespace framework_internal
