// The application's run order: Open first, then each window's controls in creation order, then
// the window's Open, then the event loop; Close when it quits, before Run returns.
#include <QTimer>
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "framework/Application.h"
#include "framework/Canvas.h"

namespace {
std::vector<std::string> events;

class LoggingApp : public Application {
 protected:
  void Event_Open() override { events.push_back("app Open"); }
  void Event_Close() override { events.push_back("app Close"); }
};

class LoggingWindow : public TestWindow {
 public:
  LoggingWindow()
      : TestWindow([](TestWindow& w) {
          for (const char* name : {"first", "second"}) {
            auto* c = w.Add<Canvas>(name);
            c->Open.Bind([name](Canvas&) { events.push_back(std::string(name) + " Open"); });
          }
        }) {}

  bool refuseClose = false;

 protected:
  void Event_Open() override { events.push_back("window Open"); }
  bool Event_CancelClose(bool appQuitting) override {
    events.push_back(appQuitting ? "window CancelClose quitting" : "window CancelClose");
    return refuseClose;
  }
  void Event_Close() override { events.push_back("window Close"); }
};
}  // namespace

TEST(Application, RunOrderAndQuitCommand) {
  events.clear();
  LoggingApp app;
  app.Register();
  LoggingWindow window;
  QTimer::singleShot(0, [&] {
    events.push_back("loop");
    app.Quit();
    app.Quit();  // a second quit does nothing more
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"app Open", "first Open", "second Open", "window Open", "loop",
                                               "window CancelClose quitting", "window Close", "app Close"}));
}

TEST(Application, ClosingTheLastWindowQuitsWhenAutoQuitIsOn) {
  events.clear();
  LoggingApp app;
  app.Register();
  app.AutoQuit = true;
  LoggingWindow window;
  QTimer::singleShot(0, [&] { window.Close(); });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(events.back(), "app Close");
  EXPECT_EQ(events[events.size() - 2], "window Close");
}

TEST(Application, AWindowThatRefusesToCloseCancelsTheQuit) {
  events.clear();
  LoggingApp app;
  app.Register();
  LoggingWindow window;
  window.refuseClose = true;
  QTimer::singleShot(0, [&] {
    app.Quit();
    events.push_back("still running");
    window.refuseClose = false;
    app.Quit();
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"app Open", "first Open", "second Open", "window Open",
                                               "window CancelClose quitting", "still running",
                                               "window CancelClose quitting", "window Close", "app Close"}));
}

// An application object may be gone while Qt's application lives on (each test here makes its
// own): closing a later application's last window must reach only that one. The first object is
// on the heap so that a stale hook reads freed memory, which the sanitizer build reports.
TEST(Application, AFinishedApplicationNoLongerHearsWindowsClosing) {
  {
    auto first = std::make_unique<LoggingApp>();
    first->Register();
    first->AutoQuit = true;
    LoggingWindow window;
    QTimer::singleShot(0, [&] { window.Close(); });
    EXPECT_EQ(first->Run(), 0);
  }
  events.clear();
  LoggingApp second;
  second.Register();
  LoggingWindow window;
  QTimer::singleShot(0, [&] {
    window.Close();
    // With AutoQuit off the loop goes on after the last window closed.
    QTimer::singleShot(0, [&] {
      events.push_back("still running");
      second.Quit();
    });
  });
  EXPECT_EQ(second.Run(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"app Open", "first Open", "second Open", "window Open",
                                               "window CancelClose", "window Close", "still running",
                                               "app Close"}));
}
