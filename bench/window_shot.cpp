// Screenshots for pixel-exact comparisons of the game (bench/screenshots.sh).
//
//   window_shot grab WINDOW-ID OUT.png   saves what the X server shows of that window
//   window_shot compare A.png B.png      prints how many pixels differ; exit status 1 when any do
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

namespace {
int Grab(const QString& windowId, const QString& out) {
  bool ok = false;
  const WId window = windowId.toULongLong(&ok, 0);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!ok || !screen) return 2;
  const QPixmap shot = screen->grabWindow(window);
  return !shot.isNull() && shot.save(out, "PNG") ? 0 : 2;
}

int Compare(const QString& first, const QString& second) {
  const QImage a = QImage(first).convertToFormat(QImage::Format_RGB32);
  const QImage b = QImage(second).convertToFormat(QImage::Format_RGB32);
  if (a.isNull() || b.isNull()) return 2;
  if (a.size() != b.size()) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
    return 1;
  }
  long differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) differing += lineA[x] != lineB[x];
  }
  std::printf("%ld pixels differ\n", differing);
  return differing == 0 ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == "grab") return Grab(args[2], args[3]);
  if (args.size() == 4 && args[1] == "compare") return Compare(args[2], args[3]);
  std::fprintf(stderr, "usage: window_shot grab WINDOW-ID OUT.png | window_shot compare A.png B.png\n");
  return 2;
}
