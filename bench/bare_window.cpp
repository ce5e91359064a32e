// The yardstick for the game's idle cost: a bare Qt window of the game's size whose only work is
// a 20 ms precise timer, the poll that drives the game's tick. With --keep-alive WAV it also
// plays that sound every half second through the game's sound layer, as the game keeps its audio
// device awake, so that the sound stack's own cost can be told apart.
//
//   build/bench/bare_window [--keep-alive build/Resources/SilenceSnd.wav]
#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "framework/FolderItem.h"
#include "framework/Sound.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("bare window");
  window.setFixedSize(264, 200);
  // Ctrl+Q quits, as in the game, so both end the same way under measurement.
  QShortcut quit(QKeySequence("Ctrl+Q"), &window, &QApplication::quit);
  window.show();

  std::shared_ptr<Sound> keepAlive;
  const QStringList args = app.arguments();
  if (const qsizetype at = args.indexOf("--keep-alive"); at >= 0 && at + 1 < args.size())
    keepAlive = Sound::Open(FolderItem(args[at + 1].toStdString()));

  QElapsedTimer sinceSound;
  sinceSound.start();
  QTimer poll;
  poll.setTimerType(Qt::PreciseTimer);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (keepAlive && sinceSound.elapsed() > 500) {
      keepAlive->Play();
      sinceSound.restart();
    }
  });
  poll.start(20);
  return app.exec();
}
