// Main-window pictures: the backdrop that frames the board and labels the counters, the three
// 50 x 20 buttons in their three looks with their shared mask, and the seven-segment digit strip.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "AssetKit.h"

namespace assets {
namespace {

// Where the main window puts its controls over the backdrop.
constexpr QRect kBoard(4, 4, 192, 192);
constexpr QSize kButtonSize(50, 20);
constexpr int kButtonLeft = 205;
constexpr std::array<int, 3> kButtonTops{15, 40, 65};
constexpr QSize kCounterSize(40, 11);
constexpr int kCounterLeft = 210;
constexpr std::array<int, 3> kCounterTops{110, 140, 170};

const QColor kCounterBack(204, 204, 204);  // the counters' background colour
const QColor kInk(62, 50, 38);

void Bevel(QPainter& p, const QRect& inner, const QColor& shade, const QColor& light) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(shade);
  p.drawLine(inner.left() - 1, inner.top() - 1, inner.right() + 1, inner.top() - 1);
  p.drawLine(inner.left() - 1, inner.top() - 1, inner.left() - 1, inner.bottom() + 1);
  p.setPen(light);
  p.drawLine(inner.left(), inner.bottom() + 1, inner.right() + 1, inner.bottom() + 1);
  p.drawLine(inner.right() + 1, inner.top(), inner.right() + 1, inner.bottom() + 1);
}

QImage Backdrop() {
  QImage image(264, 200, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient wall(0, 0, 0, 200);
  wall.setColorAt(0.0, QColor(226, 218, 202));
  wall.setColorAt(1.0, QColor(200, 189, 170));
  p.fillRect(image.rect(), wall);

  // The board sits in a dark wooden frame.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(104, 84, 62));
  p.drawRoundedRect(QRectF(kBoard).adjusted(-3.5, -3.5, 3.5, 3.5), 4, 4);
  p.fillRect(kBoard, QColor(150, 140, 126));
  Bevel(p, kBoard, QColor(58, 44, 30), QColor(150, 124, 96));

  // The control panel on the right.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(176, 160, 136), 1.0));
  p.setBrush(QColor(236, 230, 217));
  p.drawRoundedRect(QRectF(200.5, 4.5, 59, 191), 5, 5);
  p.setPen(QPen(QColor(196, 182, 160), 1.0));
  p.drawLine(QPointF(207, 91.5), QPointF(253, 91.5));

  const std::array<QString, 3> labels{QStringLiteral("手数"), QStringLiteral("今回最短"),
                                      QStringLiteral("歴代最短")};
  // 13 pixels, hinted to the pixel grid and drawn without antialiasing: the smallest size at
  // which every stroke group of 「最」 and 「歴」 stays apart instead of running into a grey blot.
  QFont labelFont = JapaneseFont(13);
  labelFont.setStyleStrategy(QFont::NoAntialias);
  p.setFont(labelFont);
  for (size_t i = 0; i < labels.size(); ++i) {
    const QRect counter(QPoint(kCounterLeft, kCounterTops[i]), kCounterSize);
    p.setPen(kInk);
    p.drawText(QRect(200, counter.top() - 16, 60, 15), Qt::AlignHCenter | Qt::AlignBottom, labels[i]);
    p.fillRect(counter, kCounterBack);
    Bevel(p, counter, QColor(128, 116, 98), QColor(252, 249, 242));
  }
  return image;
}

// The three looks of a button: normal (raised), pushed (sunk) and disabled (greyed).
enum class Look { Normal, Pushed, Disabled };

QPainterPath ButtonShape() {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0.5, 0.5, kButtonSize.width() - 1, kButtonSize.height() - 1), 5, 5);
  return shape;
}

// Draws a button over the part of the backdrop that it covers, so its corners blend in.
QImage Button(const QImage& backdrop, int top, const QString& mark, const QColor& accent, Look look) {
  QImage image = backdrop.copy(QRect(QPoint(kButtonLeft, top), kButtonSize));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath shape = ButtonShape();
  QLinearGradient face(0, 0, 0, kButtonSize.height());
  QColor ink = accent.darker(260);
  QColor edge = accent.darker(190);
  QPointF offset(0, 0);
  switch (look) {
    case Look::Normal:
      face.setColorAt(0.0, Mix(accent, Qt::white, 0.82));
      face.setColorAt(0.5, Mix(accent, Qt::white, 0.60));
      face.setColorAt(1.0, Mix(accent, Qt::white, 0.38));
      break;
    case Look::Pushed:
      face.setColorAt(0.0, Mix(accent, Qt::black, 0.18));
      face.setColorAt(1.0, Mix(accent, Qt::white, 0.35));
      ink = Mix(accent, Qt::black, 0.75);
      offset = QPointF(1, 1);
      break;
    case Look::Disabled:
      face.setColorAt(0.0, QColor(236, 234, 230));
      face.setColorAt(1.0, QColor(214, 211, 205));
      ink = QColor(168, 164, 158);
      edge = QColor(170, 165, 158);
      break;
  }
  p.fillPath(shape, face);
  if (look == Look::Normal) {  // a thin highlight along the top
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.0));
    p.drawLine(QPointF(5, 1.7), QPointF(45, 1.7));
  }
  p.setPen(QPen(edge, 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  p.setFont(JapaneseFont(14));
  p.setPen(ink);
  p.drawText(QRectF(QPointF(0, 0) + offset, QSizeF(kButtonSize)), Qt::AlignCenter, mark);
  return image;
}

// The mask: black where a press counts, white elsewhere; one bit per pixel, no blending.
QImage ButtonMask() {
  QImage canvas(kButtonSize, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  p.fillPath(ButtonShape(), Qt::black);
  p.end();
  // Filled first so that the unused bits at the end of each row are set too (deterministic bytes).
  QImage mask(kButtonSize, QImage::Format_Mono);
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mask.fill(1);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x)
      if (qRed(canvas.pixel(x, y)) < 128) mask.setPixel(x, y, 0);
  return mask;
}

// Seven segments on a 10 x 11 glyph: a top, b upper right, c lower right, d bottom,
// e lower left, f upper left, g middle. Upright strokes are two pixels wide so the figures read
// at this size. Lit segments are dark, unlit ones a faint ghost.
constexpr int kGlyphWidth = 10;
constexpr int kGlyphHeight = 11;
constexpr std::array<QRect, 7> kSegments{
    QRect(3, 1, 4, 1),  // a
    QRect(7, 2, 2, 3),  // b
    QRect(7, 6, 2, 3),  // c
    QRect(3, 9, 4, 1),  // d
    QRect(1, 6, 2, 3),  // e
    QRect(1, 2, 2, 3),  // f
    QRect(3, 5, 4, 1),  // g
};
// Segments lit for the digits 0-9 and the minus sign, bit s for segment s (a = bit 0).
constexpr std::array<int, 11> kLit{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x40};

QImage DigitStrip() {
  QImage strip(kGlyphWidth, kGlyphHeight * static_cast<int>(kLit.size()), QImage::Format_RGB32);
  strip.fill(kCounterBack);
  QPainter p(&strip);
  for (size_t glyph = 0; glyph < kLit.size(); ++glyph) {
    const QPoint origin(0, kGlyphHeight * static_cast<int>(glyph));
    for (size_t s = 0; s < kSegments.size(); ++s) {
      const bool lit = (kLit[glyph] >> s) & 1;
      p.fillRect(kSegments[s].translated(origin), lit ? QColor(34, 34, 40) : QColor(194, 194, 194));
    }
  }
  return strip;
}

}  // namespace

void WritePanelPictures(const QDir& folder) {
  const QImage backdrop = Backdrop();
  SavePng(backdrop, folder, QStringLiteral("BackPict.png"));

  struct Kind { QString name; QString mark; QColor accent; };
  const std::array<Kind, 3> kinds{Kind{QStringLiteral("Start"), QStringLiteral("始"), QColor(70, 170, 90)},
                                  Kind{QStringLiteral("Retry"), QStringLiteral("再"), QColor(70, 130, 210)},
                                  Kind{QStringLiteral("Reset"), QStringLiteral("揃"), QColor(225, 140, 50)}};
  for (size_t i = 0; i < kinds.size(); ++i) {
    const Kind& kind = kinds[i];
    const int top = kButtonTops[i];
    SavePng(Button(backdrop, top, kind.mark, kind.accent, Look::Normal), folder, kind.name + "BtnPictN.png");
    SavePng(Button(backdrop, top, kind.mark, kind.accent, Look::Pushed), folder, kind.name + "BtnPictR.png");
    SavePng(Button(backdrop, top, kind.mark, kind.accent, Look::Disabled), folder, kind.name + "BtnPictD.png");
  }
  SavePng(ButtonMask(), folder, QStringLiteral("BtnPictM.png"));
  SavePng(DigitStrip(), folder, QStringLiteral("DigitPict.png"));
}

}  // namespace assets
