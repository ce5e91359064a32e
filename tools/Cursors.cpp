// The two cursors and the resource file that holds them ("Zorvane.rsrc"). Its format, all
// integers little-endian:
//   "ZRSC", u32 version = 1, u32 entry count, then per entry:
//   "CURS", i32 id, i32 hotspot x, i32 hotspot y, u32 length, that many bytes of RGBA PNG.
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <utility>
#include <vector>

#include "AssetKit.h"

namespace assets {
namespace {

struct Cursor {
  int32_t id;
  QPoint hotspot;
  QImage image;
};

// The board's pointer: a black crosshair with a ring, outlined in white so it shows on any colour.
QImage Crosshair() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(16.5, 16.5);
  const std::vector<QLineF> arms{{c + QPointF(0, -13), c + QPointF(0, -4)}, {c + QPointF(0, 4), c + QPointF(0, 13)},
                                 {c + QPointF(-13, 0), c + QPointF(-4, 0)}, {c + QPointF(4, 0), c + QPointF(13, 0)}};
  for (const auto& [pen, width] : {std::pair{QColor(Qt::white), 3.4}, std::pair{QColor(Qt::black), 1.3}}) {
    p.setPen(QPen(pen, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const QLineF& arm : arms) p.drawLine(arm);
    p.drawEllipse(c, 8.0, 8.0);
  }
  p.setPen(QPen(Qt::white, 1.0));
  p.setBrush(Qt::black);
  p.drawEllipse(c, 1.6, 1.6);
  return image;
}

// The buttons' cursor: a white hand pointing up with its index finger, outlined in black.
QImage Hand() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  auto rounded = [](QRectF r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
  };
  QPainterPath hand = rounded(QRectF(10.5, 1.5, 5.5, 18), 2.75);  // index finger
  hand = hand.united(rounded(QRectF(15.5, 10.5, 5, 10), 2.5));    // middle
  hand = hand.united(rounded(QRectF(20, 11.5, 4.8, 10), 2.4));    // ring
  hand = hand.united(rounded(QRectF(24.3, 13, 4.4, 9), 2.2));     // little
  hand = hand.united(rounded(QRectF(10.5, 16, 18.2, 13.5), 4.5));  // palm
  QPainterPath thumb = rounded(QRectF(-2.5, -7.5, 5, 13), 2.5);
  QTransform place;
  place.translate(8.5, 21.5);
  place.rotate(-40);
  hand = hand.united(place.map(thumb)).simplified();
  p.setPen(QPen(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  p.setPen(QPen(QColor(0, 0, 0, 200), 1.0, Qt::SolidLine, Qt::RoundCap));
  for (double x : {15.9, 20.3, 24.6}) p.drawLine(QPointF(x, 14.8), QPointF(x, 17.2));
  return image;
}

QByteArray ResourceFile(const std::vector<Cursor>& cursors) {
  QByteArray bytes;
  auto u32 = [&bytes](uint32_t v) { char b[4]; qToLittleEndian(v, b); bytes.append(b, 4); };
  bytes.append("ZRSC", 4);
  u32(1);
  u32(static_cast<uint32_t>(cursors.size()));
  for (const Cursor& cursor : cursors) {
    const QByteArray png = PngBytes(cursor.image);
    bytes.append("CURS", 4);
    u32(static_cast<uint32_t>(cursor.id));
    u32(static_cast<uint32_t>(cursor.hotspot.x()));
    u32(static_cast<uint32_t>(cursor.hotspot.y()));
    u32(static_cast<uint32_t>(png.size()));
    bytes.append(png);
  }
  return bytes;
}

}  // namespace

void WriteCursorFile(const QDir& folder) {
  SaveBytes(ResourceFile({{168, QPoint(16, 16), Crosshair()}, {169, QPoint(13, 2), Hand()}}), folder,
            QStringLiteral("Zorvane.rsrc"));
}

}  // namespace assets
