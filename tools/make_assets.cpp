// Asset generator: draws every picture, sound and cursor of the game into the folder given
// on the command line. The output depends only on this code and the IPAGothic font, so two
// runs give byte-identical files.
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>

#include "AssetKit.h"

namespace assets {

void Fail(const QString& message) {
  std::fprintf(stderr, "make_assets: %s\n", qPrintable(message));
  std::exit(1);
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(0);  // for PNG: the strongest compression
  if (!writer.write(image)) Fail("cannot encode PNG: " + writer.errorString());
  return bytes;
}

void SaveBytes(const QByteArray& bytes, const QDir& folder, const QString& name) {
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    Fail("cannot write " + file.fileName());
}

void SavePng(const QImage& image, const QDir& folder, const QString& name) {
  SaveBytes(PngBytes(image), folder, name);
}

QFont JapaneseFont(int pixelSize) {
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(pixelSize);
  // Grey-level antialiasing and full hinting, whatever the desktop's font settings say.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  font.setHintingPreference(QFont::PreferFullHinting);
  if (QFontInfo(font).family() != QStringLiteral("IPAGothic"))
    Fail("the IPAGothic font is missing (install fonts-ipafont-gothic)");
  return font;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  auto channel = [t](int x, int y) { return static_cast<int>(x * (1.0 - t) + y * t + 0.5); };
  return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

}  // namespace assets

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_assets OUTPUT_FOLDER\n");
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) assets::Fail("cannot create " + folder.path());

  assets::WriteBoardPictures(folder);
  assets::WritePanelPictures(folder);
  assets::WriteEmblems(folder);
  assets::WriteSounds(folder);
  assets::WriteCursorFile(folder);
  return 0;
}
