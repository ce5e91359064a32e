// A canvas's repaint requests: each one raises Paint; one that would show exactly what the screen
// already shows goes no further, and every other one reaches the screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>

#include "TestWindow.h"
#include "framework/Canvas.h"

namespace {
// Counts the paints that reach a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// An 8 x 8 canvas whose Paint fills it with `fill`, then draws `picture` over its left half.
// Another canvas, made before it and so repainted before it by UpdateNow, fills itself with
// `earlierFill`.
struct ShownCanvas {
  std::unique_ptr<TestWindow> window;
  Canvas* earlier = nullptr;
  Canvas* canvas = nullptr;
  Color earlierFill = RGB(0, 0, 0);
  Color fill = RGB(0, 0, 0);
  std::shared_ptr<Picture> picture = SolidPicture(4, 8, RGB(0, 0, 200));
  int paintEvents = 0;
  PaintCounter reached;

  ShownCanvas() {
    window = std::make_unique<TestWindow>(20, 20, [this](TestWindow& w) {
      earlier = w.Add<Canvas>("Earlier");
      earlier->SetBounds(11, 11, 8, 8);
      earlier->Paint.Bind([this](Canvas&, Graphics& g) {
        g.ForeColor = earlierFill;
        g.FillRect(0, 0, 8, 8);
      });
      canvas = w.Add<Canvas>("Canvas");
      canvas->SetBounds(2, 2, 8, 8);
      canvas->Paint.Bind([this](Canvas&, Graphics& g) {
        ++paintEvents;
        g.ForeColor = fill;
        g.FillRect(0, 0, 8, 8);
        g.DrawPicture(picture, 0, 0);
      });
    });
    window->ShowExposed();
    canvas->Widget()->installEventFilter(&reached);
  }

  // A repaint request carried out at once, as the game's tick does.
  void RefreshNow() {
    canvas->Refresh();
    window->UpdateNow();
  }

  // What the screen shows at a point of the canvas (not a fresh paint, as a grab would be).
  Color OnScreen(int x, int y) const {
    const QPoint at = canvas->Widget()->mapTo(window->TopWidget(), QPoint(x, y));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(window->TopWidget()->winId(), at.x(), at.y(), 1, 1)
                            .toImage();
    return ColorAt(shot, 0, 0);
  }
};
}  // namespace

TEST(CanvasRepaint, AnUnchangedRepaintRaisesPaintButDoesNotReachTheScreen) {
  ShownCanvas s;
  s.RefreshNow();
  ASSERT_EQ(s.reached.paints, 1) << "the first request after the window showed is carried out";
  ASSERT_EQ(s.OnScreen(1, 1), RGB(0, 0, 200));

  for (int i = 0; i < 3; ++i) s.RefreshNow();
  EXPECT_EQ(s.paintEvents, 5) << "one Paint for the window's first paint, one per request";
  EXPECT_EQ(s.reached.paints, 1);
  EXPECT_EQ(s.OnScreen(1, 1), RGB(0, 0, 200));
  EXPECT_EQ(s.OnScreen(6, 1), RGB(0, 0, 0));
}

TEST(CanvasRepaint, EveryChangeReachesTheScreen) {
  struct Case {
    const char* what;
    std::function<void(ShownCanvas&)> change;
    Color left, right;
  };
  const Case cases[] = {
      {"the picture drawn into",
       [](ShownCanvas& s) {
         s.picture->Graphics()->ForeColor = RGB(200, 0, 0);
         s.picture->Graphics()->FillRect(0, 0, 4, 8);
       },
       RGB(200, 0, 0), RGB(0, 0, 0)},
      {"another picture", [](ShownCanvas& s) { s.picture = SolidPicture(4, 8, RGB(0, 200, 0)); },
       RGB(0, 200, 0), RGB(0, 0, 0)},
      {"the handler fills with another colour", [](ShownCanvas& s) { s.fill = RGB(90, 90, 90); },
       RGB(0, 0, 200), RGB(90, 90, 90)},
      {"the canvas's own context drawn into",
       [](ShownCanvas& s) {
         s.canvas->Graphics()->ForeColor = RGB(7, 7, 7);
         s.canvas->Graphics()->FillRect(0, 0, 8, 8);
       },
       RGB(7, 7, 7), RGB(7, 7, 7)},
  };
  for (const Case& c : cases) {
    ShownCanvas s;
    s.RefreshNow();
    s.RefreshNow();
    ASSERT_EQ(s.reached.paints, 1) << c.what;
    c.change(s);
    s.RefreshNow();
    EXPECT_EQ(s.reached.paints, 2) << c.what;
    EXPECT_EQ(s.OnScreen(1, 1), c.left) << c.what;
    EXPECT_EQ(s.OnScreen(6, 1), c.right) << c.what;
  }
}

TEST(CanvasRepaint, ARequestIsCarriedOutFromTheEventLoopWithoutUpdateNow) {
  ShownCanvas s;
  s.fill = RGB(60, 0, 60);
  s.canvas->Refresh();
  EXPECT_TRUE(s.canvas->RepaintPending());
  const int before = s.paintEvents;
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(s.canvas->RepaintPending());
  EXPECT_EQ(s.paintEvents, before + 1);
  EXPECT_EQ(s.OnScreen(6, 1), RGB(60, 0, 60));
}

TEST(CanvasRepaint, AChangeUndoneBeforeItsPaintCameIsNotShown) {
  ShownCanvas s;
  s.RefreshNow();
  s.fill = RGB(0, 90, 0);
  s.canvas->Refresh();
  QCoreApplication::sendPostedEvents(s.canvas->Widget(), QEvent::MetaCall);  // the request, not yet its paint
  s.fill = RGB(0, 0, 0);
  s.RefreshNow();  // the screen still shows black: nothing to do
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(s.OnScreen(6, 1), RGB(0, 0, 0));
}

TEST(CanvasRepaint, AfterAPaintOfQtsOwnTheNextRequestIsCarriedOut) {
  ShownCanvas s;
  s.RefreshNow();
  ASSERT_EQ(s.reached.paints, 1);
  static_cast<void>(Screen(*s.canvas));  // a grab paints, but not onto the screen
  s.RefreshNow();
  EXPECT_EQ(s.reached.paints, 3) << "the grab, then the request, since the screen is not known to match";
}

// A repaint asked for must reach the screen whatever paints come before the request is carried
// out: the tick's repaint of an earlier canvas (which paints every control waiting for a paint),
// a paint of Qt's own on an exposure, the canvas hidden and shown again. Each ordering is tried
// with and without a frame, recorded for an earlier request, still waiting for its paint; either
// way Paint is raised once per request.
TEST(CanvasRepaint, TheNewestRequestReachesTheScreenWhateverPaintsComeFirst) {
  struct Ordering {
    const char* what;
    std::function<void(ShownCanvas&)> paint;
  };
  const Ordering orderings[] = {
      {"the tick repaints an earlier canvas",
       [](ShownCanvas& s) {
         s.earlierFill = RGB(90, 90, 90);
         s.earlier->Refresh();
         s.window->UpdateNow();
       }},
      {"the window is exposed",
       [](ShownCanvas& s) {
         QExposeEvent exposure(QRegion(0, 0, 20, 20));
         QCoreApplication::sendEvent(s.window->TopWidget()->windowHandle(), &exposure);
       }},
      {"the canvas is hidden and shown again",
       [](ShownCanvas& s) {
         s.canvas->Widget()->hide();
         QCoreApplication::processEvents();
         s.canvas->Widget()->show();
       }},
  };
  for (const Ordering& ordering : orderings) {
    for (const bool frameWaiting : {true, false}) {
      const std::string what = std::string(ordering.what) + (frameWaiting ? ", a frame waiting" : "");
      ShownCanvas s;
      s.RefreshNow();
      const int before = s.paintEvents;
      int requests = 0;
      if (frameWaiting) {
        s.fill = RGB(200, 0, 0);
        s.canvas->Refresh();
        ++requests;
        // Only the queued request: it records its frame and leaves the paint to Qt.
        QCoreApplication::sendPostedEvents(s.canvas->Widget(), QEvent::MetaCall);
      }
      s.fill = RGB(0, 200, 0);
      s.canvas->Refresh();
      ++requests;
      ordering.paint(s);
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_FALSE(s.canvas->RepaintPending()) << what;
      EXPECT_EQ(s.OnScreen(6, 1), RGB(0, 200, 0)) << what;
      EXPECT_EQ(s.paintEvents - before, requests) << what;
      s.RefreshNow();
      EXPECT_EQ(s.OnScreen(6, 1), RGB(0, 200, 0)) << what << ", and after one more request";
    }
  }
}
