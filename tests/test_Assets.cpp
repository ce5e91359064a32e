// The committed assets: every file the game loads is present, has the size its drawing code
// assumes, and the cell sheets, sounds and cursor file have the layout the game reads.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Without ZORVANE_SOURCE_DIR the path is taken relative to the working directory, so the tests
// then pass only when run from the source folder.
QString ResourcePath(const QString& name) {
  const char* source = std::getenv("ZORVANE_SOURCE_DIR");
  return QString::fromLocal8Bit(source ? source : ".") + "/resources/" + name;
}

// A file that can't be opened gives an empty array, and the callers' size assertions then fail
// before any field is read.
QByteArray ReadAll(const QString& name) {
  QFile file(ResourcePath(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage Picture(const QString& name) { return QImage(ResourcePath(name)); }

// Neither reader checks bounds, so each caller first asserts that the array reaches past the bytes
// it is about to read.
uint32_t U32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<uint32_t>(bytes.constData() + at); }
uint16_t U16(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<uint16_t>(bytes.constData() + at); }

TEST(Assets, EveryPictureHasItsLayoutSize) {
  struct Case { const char* name; int width; int height; };
  const Case cases[] = {
      {"CellPict1.png", 512, 576},     {"CellPict2.png", 512, 576},     {"FieldPict1.png", 192, 192},
      {"FieldPict2.png", 192, 192},    {"CompletePict.png", 64, 64},    {"DigitPict.png", 10, 121},
      {"BackPict.png", 264, 200},      {"BtnPictM.png", 50, 20},        {"StartBtnPictN.png", 50, 20},
      {"StartBtnPictR.png", 50, 20},   {"StartBtnPictD.png", 50, 20},   {"RetryBtnPictN.png", 50, 20},
      {"RetryBtnPictR.png", 50, 20},   {"RetryBtnPictD.png", 50, 20},   {"ResetBtnPictN.png", 50, 20},
      {"ResetBtnPictR.png", 50, 20},   {"ResetBtnPictD.png", 50, 20},   {"IconPict.png", 32, 32},
      {"QuorbelPict.png", 32, 32},     {"TargetSystemPict.png", 16, 40},
  };
  for (const Case& c : cases) {
    const QImage image = Picture(c.name);
    ASSERT_FALSE(image.isNull()) << c.name << " is missing or unreadable";
    EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.name;
  }
}

// Glyphs of the digit strip sit on the counters' grey, and the mask is pure black and white
// with the middle live and the corners dead.
TEST(Assets, DigitStripAndMaskFitTheirControls) {
  const QImage strip = Picture("DigitPict.png");
  ASSERT_FALSE(strip.isNull());
  // Masking with 0xFFFFFF drops the alpha byte, so only the colour is compared, whatever the image
  // format.
  EXPECT_EQ(strip.pixel(0, 0) & 0xFFFFFF, qRgb(204, 204, 204) & 0xFFFFFF);
  // 121 divided by 11 is 11, which just fits.
  EXPECT_LE(strip.height() / 11, 11) << "a glyph must fit the 11-pixel counters";

  const QImage mask = Picture("BtnPictM.png");
  ASSERT_FALSE(mask.isNull());
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x) {
      const QRgb p = mask.pixel(x, y) & 0xFFFFFF;
      ASSERT_TRUE(p == 0 || p == 0xFFFFFF) << "mask pixel " << x << "," << y;
    }
  // (25, 10) is the centre of the 50 by 20 mask and must be black; corner (0, 0) must be white.
  EXPECT_EQ(mask.pixel(25, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(mask.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

// Tiles are 64 by 64, so tile (column, row) starts at pixel (column * 64, row * 64); any pixel not
// pure white counts, and fractional coordinates are cut toward zero.
bool Coloured(const QImage& sheet, int column, int row, double x, double y) {
  return (sheet.pixel(column * 64 + static_cast<int>(x), row * 64 + static_cast<int>(y)) & 0xFFFFFF) != 0xFFFFFF;
}

// Each tile is a semicircle with white around it; the slot drawn from column o and the one drawn
// from column o + 4 make one whole disc; column 0 has a horizontal straight edge and each column
// is turned 45 degrees clockwise from the one before; row 4 is grey.
TEST(Assets, CellSheetsHoldTurnedSemicircles) {
  for (const char* name : {"CellPict1.png", "CellPict2.png"}) {
    SCOPED_TRACE(name);
    const QImage sheet = Picture(name);
    ASSERT_EQ(sheet.size(), QSize(512, 576));
    for (int row = 0; row < 9; ++row) {
      double firstAngle = 0.0;
      for (int column = 0; column < 8; ++column) {
        // Every tile's four corner pixels must be white.
        for (int corner : {0, 63})
          for (int other : {0, 63}) ASSERT_FALSE(Coloured(sheet, column, row, corner, other)) << column << "," << row;

        // Which points of the disc this tile covers, seen from the centre, and its centroid.
        const double turn = column * M_PI / 4;
        double sumX = 0, sumY = 0;
        int count = 0;
        for (int y = 0; y < 64; ++y)
          for (int x = 0; x < 64; ++x) {
            // The offsets measure from the tile's centre, taking the middle of each pixel; for
            // example pixel (0, 0) lies at (-31.5, -31.5).
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            const bool here = Coloured(sheet, column, row, x, y);
            if (here) { sumX += dx; sumY += dy; ++count; }
            // Distance from the diameter turned by column * 45 degrees; for column 0 it is just
            // |dy|, the distance from the horizontal line through the centre.
            const double offDiameter = std::abs(dx * std::sin(turn) - dy * std::cos(turn));
            // Only points inside radius 24 and more than 3 pixels from the dividing diameter are
            // checked, away from the rim and the cut where both halves may be partly coloured;
            // there exactly one of the two tiles must be coloured.
            if (std::hypot(dx, dy) < 24 && offDiameter > 3) {
              const bool opposite = Coloured(sheet, (column + 4) % 8, row, x, y);
              ASSERT_NE(here, opposite) << "column " << column << " row " << row << " at " << x << "," << y;
            }
          }
        ASSERT_GT(count, 0);
        // Image y grows downward, so an angle of 90 puts the centroid straight below the centre
        // and -90 straight above; either way the straight edge is horizontal.
        const double angle = std::atan2(sumY / count, sumX / count) * 180 / M_PI;
        if (column == 0) {
          firstAngle = angle;
          EXPECT_NEAR(std::abs(angle), 90.0, 2.0) << "column 0's straight edge must be horizontal";
        }
        // The remainder folds the difference into -180..180; for example column 3 with a first
        // angle of 90 should be at 225, which atan2 reports as -135, and -135 - 90 - 135 = -360
        // folds to 0.
        const double turned = std::remainder(angle - firstAngle - 45.0 * column, 360.0);
        EXPECT_NEAR(turned, 0.0, 2.0) << "column " << column << " row " << row;
      }
    }
    const QRgb grey = sheet.pixel(4 * 64 + 32, 4 * 64 + 20);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
  }
}

TEST(Assets, SoundsAreShortMonoPcm) {
  struct Case { const char* name; double maxSeconds; bool silent; };
  const Case cases[] = {
      {"SilenceSnd.wav", 0.5, true},  {"MoveSnd1.wav", 0.2, false},    {"MoveSnd2.wav", 0.2, false},
      {"CompleteSnd.wav", 1.5, false}, {"SoundVolSnd.wav", 0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray wav = ReadAll(c.name);
    // 44 bytes is the plain RIFF/WAVE header with a fmt chunk directly followed by the data chunk,
    // whose fields the next lines read at their fixed offsets.
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(U16(wav, 20), 1) << "PCM";
    EXPECT_EQ(U16(wav, 22), 1) << "mono";
    EXPECT_EQ(U32(wav, 24), 44100u);
    EXPECT_EQ(U16(wav, 34), 16) << "bits per sample";
    ASSERT_EQ(wav.mid(36, 4), "data");
    const uint32_t length = U32(wav, 40);
    // The data chunk must end the file exactly, so any chunk after it fails here.
    ASSERT_EQ(wav.size(), 44 + static_cast<qsizetype>(length));
    EXPECT_GT(length, 0u);
    // Two bytes per 16-bit mono sample at 44100 per second: for example 8820 bytes is 0.1 seconds.
    EXPECT_LE(length / 2.0 / 44100, c.maxSeconds);
    int loudest = 0;
    // Peak absolute sample value; a silent file must peak at 0 and every other sound above 4000.
    for (uint32_t i = 0; i < length; i += 2)
      loudest = std::max(loudest, std::abs(static_cast<int16_t>(U16(wav, 44 + i))));
    if (c.silent) EXPECT_EQ(loudest, 0);
    else EXPECT_GT(loudest, 4000);
  }
}

TEST(Assets, CursorFileHoldsBothCursors) {
  const QByteArray file = ReadAll("Zorvane.rsrc");
  ASSERT_GE(file.size(), 12);
  EXPECT_EQ(file.left(4), "ZRSC");
  EXPECT_EQ(U32(file, 4), 1u);
  const uint32_t count = U32(file, 8);
  std::set<int32_t> ids;
  // Entries start after the 12-byte header of magic, version and count, each with a 20-byte header
  // of tag, id, hot x, hot y and length.
  qsizetype at = 12;
  for (uint32_t i = 0; i < count; ++i) {
    // The header is checked to fit before any of its five fields is read.
    ASSERT_LE(at + 20, file.size());
    EXPECT_EQ(file.mid(at, 4), "CURS");
    const auto id = static_cast<int32_t>(U32(file, at + 4));
    const auto hotX = static_cast<int32_t>(U32(file, at + 8));
    const auto hotY = static_cast<int32_t>(U32(file, at + 12));
    const uint32_t length = U32(file, at + 16);
    ASSERT_LE(at + 20 + static_cast<qsizetype>(length), file.size());
    const QImage image = QImage::fromData(file.mid(at + 20, length), "PNG");
    ASSERT_FALSE(image.isNull()) << "cursor " << id;
    EXPECT_TRUE(image.hasAlphaChannel()) << "cursor " << id;
    EXPECT_TRUE(image.rect().contains(hotX, hotY)) << "cursor " << id;
    ids.insert(id);
    at += 20 + length;
  }
  // The entries must fill the file to its last byte, with nothing after them.
  EXPECT_EQ(at, file.size());
  // The ids go into a set, so the comparison checks which ids occur and not how often.
  EXPECT_EQ(ids, (std::set<int32_t>{168, 169}));
}

}  // namespace
