// Board pictures: the two cell sheets (8 turns x 9 colours of 64 x 64 semicircle tiles), the
// two board pictures that hint each cell's colour, and the completion picture.
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <array>
#include <cmath>

#include "AssetKit.h"

namespace assets {
namespace {

constexpr int kTile = 64;
constexpr int kTurns = 8;
constexpr int kColours = 9;
constexpr double kDiscRadius = 27.0;  // leaves a margin of board picture around each disc
constexpr double kRingRadius = 30.0;  // the board's colour hint, just outside the disc

// One colour set: the nine semicircle colours (4 is the grey centre) and the board it lies on.
struct ColourSet {
  std::array<QColor, kColours> pieces;
  QColor cell;      // floor of a cell, under the disc
  QColor grid;      // lines between the cells
  double ringMix;   // how strongly the hint ring shows the colour
  double floorMix;  // how strongly the floor inside the ring is tinted
};

const ColourSet kSoftSet{
    {QColor(214, 62, 58), QColor(238, 138, 36), QColor(232, 200, 40), QColor(78, 168, 74),
     QColor(150, 150, 150), QColor(40, 170, 180), QColor(60, 108, 206), QColor(140, 84, 190),
     QColor(226, 104, 170)},
    QColor(234, 229, 218), QColor(176, 166, 150), 0.60, 0.12};

const ColourSet kStrongSet{
    {QColor(255, 36, 36), QColor(255, 142, 0), QColor(255, 236, 0), QColor(0, 204, 64),
     QColor(168, 168, 168), QColor(0, 224, 236), QColor(48, 96, 255), QColor(176, 64, 255),
     QColor(255, 72, 200)},
    QColor(40, 42, 50), QColor(16, 16, 20), 0.75, 0.16};

// The upper half of the disc, turned `turn` steps of 45 degrees clockwise about the tile's centre.
QPainterPath HalfDisc(int turn) {
  QPainterPath half;
  const double r = kDiscRadius;
  const double seam = 0.6;  // half of the hairline gap between the two halves of a cell
  half.moveTo(-r, -seam);
  half.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 180.0 - 1.3, -(180.0 - 2.6));
  half.lineTo(r, -seam);
  half.closeSubpath();
  QTransform place;
  place.translate(kTile / 2.0, kTile / 2.0);
  place.rotate(45.0 * turn);
  return place.map(half);
}

// Paints one semicircle with light from the upper left (the same light for every turn, so the
// two halves of a cell shade as one disc) and a thin darker outline.
QImage SemicircleCoverage(const QColor& colour, int turn) {
  QImage image(kTile, kTile, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath path = HalfDisc(turn);
  QRadialGradient light(QPointF(24.0, 22.0), 38.0, QPointF(22.0, 19.0));
  light.setColorAt(0.0, Mix(colour, Qt::white, 0.38));
  light.setColorAt(0.55, colour);
  light.setColorAt(1.0, colour.darker(135));
  p.fillPath(path, light);
  p.setPen(QPen(colour.darker(175), 1.1));
  p.drawPath(path);
  return image;
}

// Flattens a semicircle onto white, the sheet's transparent colour. Edge pixels are blended with
// the cell floor that shows around them on the board (not with white, which would leave a light
// halo); nearly empty edge pixels become white and so are not drawn at all.
void PutTile(QImage& sheet, const QImage& coverage, const QColor& floor, int left, int top) {
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      const QRgb src = coverage.pixel(x, y);  // straight (not premultiplied) ARGB
      const int a = qAlpha(src);
      QRgb out = qRgb(255, 255, 255);
      if (a >= 72) {
        const double k = a / 255.0;
        auto over = [k](int s, int f) { return static_cast<int>(s * k + f * (1.0 - k) + 0.5); };
        out = qRgb(over(qRed(src), floor.red()), over(qGreen(src), floor.green()),
                   over(qBlue(src), floor.blue()));
        if (out == qRgb(255, 255, 255)) out = qRgb(254, 254, 254);  // never transparent inside
      }
      sheet.setPixel(left + x, top + y, out);
    }
  }
}

QImage CellSheet(const ColourSet& set) {
  QImage sheet(kTurns * kTile, kColours * kTile, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  for (int c = 0; c < kColours; ++c)
    for (int k = 0; k < kTurns; ++k)
      PutTile(sheet, SemicircleCoverage(set.pieces[c], k), set.cell, k * kTile, c * kTile);
  return sheet;
}

// The 3 x 3 board: each cell a rounded floor with a ring in the colour that belongs there.
QImage BoardPicture(const ColourSet& set) {
  QImage board(3 * kTile, 3 * kTile, QImage::Format_RGB32);
  board.fill(set.grid);
  QPainter p(&board);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < kColours; ++i) {
    const QPointF origin((i % 3) * kTile, (i / 3) * kTile);
    const QPointF centre = origin + QPointF(kTile / 2.0, kTile / 2.0);
    const QColor goal = set.pieces[i];
    p.setPen(Qt::NoPen);
    p.setBrush(set.cell);
    p.drawRoundedRect(QRectF(origin + QPointF(1.5, 1.5), QSizeF(kTile - 3, kTile - 3)), 7, 7);
    p.setBrush(Mix(set.cell, goal, set.floorMix));
    p.drawEllipse(centre, kRingRadius - 1.0, kRingRadius - 1.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Mix(set.cell, goal, set.ringMix), 2.2));
    p.drawEllipse(centre, kRingRadius, kRingRadius);
  }
  return board;
}

// A five-pointed star of outer radius r.
QPainterPath Star(QPointF centre, double r) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const double radius = (i % 2 == 0) ? r : r * 0.45;
    const QPointF point = centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
    if (i == 0) star.moveTo(point); else star.lineTo(point);
  }
  star.closeSubpath();
  return star;
}

// The completion picture over the centre cell: a golden sunburst with 「完成」 and stars.
QImage CompletionPicture() {
  QImage image(kTile, kTile, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(32.0, 32.0);
  p.fillRect(image.rect(), QColor(214, 40, 40));
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 16; ++i) {  // rays
    QPainterPath ray;
    ray.moveTo(centre);
    ray.arcTo(QRectF(-14, -14, 92, 92), i * 22.5, 11.25);
    ray.closeSubpath();
    p.setBrush(QColor(236, 84, 44));
    p.drawPath(ray);
  }
  p.setPen(QPen(QColor(255, 214, 64), 3.0));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(1.5, 1.5, 61, 61), 6, 6);

  p.setPen(QPen(QColor(150, 20, 20), 1.0));
  p.setBrush(QColor(255, 246, 214));
  p.drawEllipse(centre + QPointF(0, 1), 21.5, 17.5);

  QPainterPath word;
  const QFont font = JapaneseFont(19);
  word.addText(0, 0, font, QStringLiteral("完成"));
  const QRectF box = word.boundingRect();
  word.translate(centre.x() - box.center().x(), centre.y() + 1 - box.center().y());
  p.setPen(QPen(QColor(190, 20, 20), 0.9));
  p.setBrush(QColor(200, 24, 24));
  p.drawPath(word);

  p.setPen(QPen(QColor(160, 100, 0), 0.8));
  p.setBrush(QColor(255, 222, 60));
  for (QPointF at : {QPointF(9, 9), QPointF(55, 9), QPointF(9, 55), QPointF(55, 55)})
    p.drawPath(Star(at, 6.5));
  return image;
}

}  // namespace

void WriteBoardPictures(const QDir& folder) {
  SavePng(CellSheet(kSoftSet), folder, QStringLiteral("CellPict1.png"));
  SavePng(CellSheet(kStrongSet), folder, QStringLiteral("CellPict2.png"));
  SavePng(BoardPicture(kSoftSet), folder, QStringLiteral("FieldPict1.png"));
  SavePng(BoardPicture(kStrongSet), folder, QStringLiteral("FieldPict2.png"));
  SavePng(CompletionPicture(), folder, QStringLiteral("CompletePict.png"));
}

}  // namespace assets
