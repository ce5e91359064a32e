#include "framework/TextStyle.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace {
// The user-interface font of this Japanese program: one family that draws kana, kanji, Latin
// letters and digits alike, so a name or a number inside a Japanese sentence matches the text
// around it instead of coming from a fallback font.
const QString kSystemFontFamily = QStringLiteral("IPAGothic");
}  // namespace

namespace framework_internal {
void ApplyTextStyle(QWidget& widget, const TextStyle& style) {
  QFont font = QApplication::font();
  font.setFamily(style.TextFont == "System" ? kSystemFontFamily : QString::fromStdString(style.TextFont));
  if (style.TextSize > 0) font.setPixelSize(style.TextSize);
  font.setBold(style.Bold);
  font.setItalic(style.Italic);
  font.setUnderline(style.Underline);
  widget.setFont(font);
}
}  // namespace framework_internal
