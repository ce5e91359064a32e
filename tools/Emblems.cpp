// The About window's pictures: the game's icon, the maker's label shown under the pointer,
// and the badge sheet whose band at rows 32-39 is the target-system badge.
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <map>

#include "AssetKit.h"

namespace assets {
namespace {

// The game's icon: one disc of two coloured halves in a dark rounded square, as on the board.
QImage Icon() {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 34, 44), 1.0));
  p.setBrush(QColor(56, 62, 80));
  p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
  p.setPen(QPen(QColor(232, 200, 40), 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(16, 16), 12.5, 12.5);

  const QRectF disc(5.5, 5.5, 21, 21);
  const std::array<QColor, 2> halves{QColor(226, 64, 58), QColor(64, 116, 214)};
  for (int h = 0; h < 2; ++h) {
    QPainterPath half;
    half.moveTo(disc.center());
    half.arcTo(disc, 45.0 + 180.0 * h, 180.0);
    half.closeSubpath();
    QRadialGradient light(QPointF(12, 11), 18);
    light.setColorAt(0.0, Mix(halves[h], Qt::white, 0.4));
    light.setColorAt(1.0, halves[h].darker(130));
    p.setPen(QPen(halves[h].darker(180), 0.9));
    p.setBrush(light);
    p.drawPath(half);
  }
  return image;
}

// The maker's label: a gold ring with a tail (a "Q") and an orbiting spark on a navy disc.
QImage MakersLabel() {
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient night(QPointF(12, 11), 20);
  night.setColorAt(0.0, QColor(46, 70, 140));
  night.setColorAt(1.0, QColor(18, 28, 70));
  p.setPen(QPen(QColor(12, 18, 48), 1.0));
  p.setBrush(night);
  p.drawEllipse(QPointF(16, 16), 14.5, 14.5);

  const QColor gold(246, 196, 64);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(246, 196, 64, 140), 1.0));
  p.drawEllipse(QRectF(4.0, 10.5, 24, 10));  // the orbit
  p.setPen(QPen(gold, 2.8, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(QPointF(16, 15), 6.5, 6.5);
  p.drawLine(QPointF(18.5, 18.5), QPointF(22.0, 22.0));  // the tail that makes the ring a Q
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 250, 230));
  p.drawEllipse(QPointF(25.5, 12.2), 1.8, 1.8);  // a spark on the orbit
  return image;
}

// A 3 x 5 pixel font for the badge letters.
const std::map<QChar, std::array<const char*, 5>> kPixelFont{
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'N', {"#.#", "###", "###", "#.#", "#.#"}},
};

// One 16 x 8 badge: a tag with square-cut corners and three pixel letters.
void Badge(QImage& sheet, int top, const QString& letters, const QColor& tag) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool corner = (y == 0 || y == 7) && (x == 0 || x == 15);
      QColor colour = corner ? QColor(Qt::white) : tag;
      if (!corner && y == 1) colour = Mix(tag, Qt::white, 0.25);
      if (!corner && y == 7) colour = tag.darker(140);
      sheet.setPixelColor(x, top + y, colour);
    }
  for (int i = 0; i < letters.size(); ++i) {
    const auto& rows = kPixelFont.at(letters[i]);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 3; ++x)
        if (rows[y][x] == '#') sheet.setPixelColor(3 + i * 4 + x, top + 2 + y, Qt::white);
  }
}

// Five badges of 16 x 8 stacked; the About window shows the fifth (rows 32-39), this build's target.
QImage BadgeSheet() {
  QImage sheet(16, 40, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  const QColor other(150, 150, 156);
  Badge(sheet, 0, QStringLiteral("68K"), other);
  Badge(sheet, 8, QStringLiteral("PPC"), other);
  Badge(sheet, 16, QStringLiteral("X86"), other);
  Badge(sheet, 24, QStringLiteral("X64"), other);
  Badge(sheet, 32, QStringLiteral("LNX"), QColor(40, 110, 200));
  return sheet;
}

}  // namespace

void WriteEmblems(const QDir& folder) {
  SavePng(Icon(), folder, QStringLiteral("IconPict.png"));
  SavePng(MakersLabel(), folder, QStringLiteral("QuorbelPict.png"));
  SavePng(BadgeSheet(), folder, QStringLiteral("TargetSystemPict.png"));
}

}  // namespace assets
