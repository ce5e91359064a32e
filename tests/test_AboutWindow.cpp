// The About dialog on a real offscreen window: its fixed size, its controls, the hover swap of
// the icon, closing by any key or press, the badge's pixels and a fresh window after closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "TestWindow.h"
#include "app/AboutWindow.h"
#include "app/Assets.h"

namespace {
// Shows the dialog modelessly, so that a test can drive it, and closes what is left at the end.
class AboutTest : public testing::Test {
 protected:
  AboutWindow& ShowAbout() {
    AboutWindow& about = AboutWindow::Instance();
    about.Show();
    static_cast<void>(QTest::qWaitForWindowExposed(about.TopWidget()));
    return about;
  }

  // Lets the event loop free the windows that have closed.
  static void RunEventLoop() { QCoreApplication::sendPostedEvents(); }

  void TearDown() override {
    for (Window* window : Window::OpenWindows()) window->Close();
    RunEventLoop();
  }
};

QImage Image(const std::shared_ptr<Picture>& picture) { return picture->Image().convertToFormat(QImage::Format_RGB32); }
QImage Shown(const Control& control) { return Screen(control).convertToFormat(QImage::Format_RGB32); }
}  // namespace

TEST_F(AboutTest, FixedWhiteDialogOfItsSizeWithoutButtonsOrMenuBar) {
  AboutWindow& about = ShowAbout();
  EXPECT_EQ(about.Title(), "Zorvaneについて");
  EXPECT_EQ(about.Width(), 200);
  EXPECT_EQ(about.Height(), 80);
  QWidget* top = about.TopWidget();
  EXPECT_EQ(top->size(), QSize(200, 80));  // no menu bar above the content
  EXPECT_EQ(top->minimumSize(), QSize(200, 80));
  EXPECT_EQ(top->maximumSize(), QSize(200, 80));
  const Qt::WindowFlags flags = top->windowFlags();
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(ColorAt(Screen(*about.AppName()), 0, 0), RGB(255, 255, 255));
}

TEST_F(AboutTest, ControlsInPlaceAndTheLabelsTextsFitThem) {
  AboutWindow& about = ShowAbout();
  const struct {
    Control* control;
    int32_t left, top, width, height;
  } places[] = {
      {about.AppName(), 64, 24, 100, 16},
      {about.AppCopy(), 16, 56, 180, 16},
      {about.AppIcon(), 16, 16, 32, 32},
      {about.TheTargetSystemDisplay(), 180, 3, 16, 8},
  };
  for (const auto& place : places) {
    ASSERT_NE(place.control, nullptr);
    SCOPED_TRACE(place.control->Name());
    EXPECT_EQ(place.control->Left(), place.left);
    EXPECT_EQ(place.control->Top(), place.top);
    EXPECT_EQ(place.control->Width(), place.width);
    EXPECT_EQ(place.control->Height(), place.height);
  }
  EXPECT_EQ(about.AppName()->Text(), "Zorvane 10.0.0");
  EXPECT_FALSE(about.AppCopy()->Text().empty());
  for (Label* label : {about.AppName(), about.AppCopy()}) {
    SCOPED_TRACE(label->Name());
    const QFontMetrics metrics(label->Widget()->font());
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(label->Text())), label->Width());
    EXPECT_LE(metrics.height(), label->Height());
  }
  EXPECT_EQ(about.TheTargetSystemDisplay()->VersionInfo(), "2011-12-22,1");
}

TEST_F(AboutTest, TheMakersLabelShowsWhileThePointerIsOverTheIcon) {
  AboutWindow& about = ShowAbout();
  Canvas* icon = about.AppIcon();
  ASSERT_NE(IconPict(), nullptr);
  ASSERT_NE(QuorbelPict(), nullptr);
  EXPECT_EQ(Shown(*icon), Image(IconPict()));
  QTest::mouseMove(icon->Widget(), QPoint(16, 16));
  EXPECT_EQ(icon->Backdrop, QuorbelPict());
  EXPECT_EQ(Shown(*icon), Image(QuorbelPict()));
  QTest::mouseMove(about.ContentWidget(), QPoint(120, 48));
  EXPECT_EQ(icon->Backdrop, IconPict());
  EXPECT_EQ(Shown(*icon), Image(IconPict()));
  QTest::mouseMove(icon->Widget(), QPoint(10, 10));
  EXPECT_EQ(icon->Backdrop, QuorbelPict());
}

TEST_F(AboutTest, AnyKeyOrPressClosesItAndTheWindowIsFreedAfterTheEventHasReturned) {
  const struct {
    const char* what;
    std::function<void(AboutWindow&)> act;
  } cases[] = {
      {"letter key", [](AboutWindow& w) { QTest::keyClick(w.TopWidget(), Qt::Key_A); }},
      {"escape", [](AboutWindow& w) { QTest::keyClick(w.TopWidget(), Qt::Key_Escape); }},
      {"arrow key", [](AboutWindow& w) { QTest::keyClick(w.TopWidget(), Qt::Key_Left); }},
      {"function key", [](AboutWindow& w) { QTest::keyClick(w.TopWidget(), Qt::Key_F5); }},
      {"key with the pointer on the icon",
       [](AboutWindow& w) {
         QTest::mouseMove(w.AppIcon()->Widget(), QPoint(16, 16));
         QTest::keyClick(w.TopWidget(), Qt::Key_Space);
       }},
      {"press on the ground", [](AboutWindow& w) { QTest::mouseClick(w.ContentWidget(), Qt::LeftButton, {}, QPoint(120, 48)); }},
      {"press on a label", [](AboutWindow& w) { QTest::mouseClick(w.AppName()->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AboutWindow& about = ShowAbout();
    QPointer<QWidget> top = about.TopWidget();
    c.act(about);
    EXPECT_FALSE(about.IsOpen());
    EXPECT_TRUE(Window::OpenWindows().empty());
    EXPECT_FALSE(top.isNull());  // not freed under the event that closed it
    RunEventLoop();
    EXPECT_TRUE(top.isNull());
  }
}

TEST_F(AboutTest, ModalShowReturnsOnceClosedAndTheNextOpeningIsAFreshWindowWithTheIcon) {
  AboutWindow& first = AboutWindow::Instance();
  QPointer<QWidget> firstTop = first.TopWidget();
  bool sawSameWhileOpen = false;
  QTimer::singleShot(0, [&] {
    sawSameWhileOpen = &AboutWindow::Instance() == &first;
    QTest::mouseMove(first.AppIcon()->Widget(), QPoint(16, 16));  // left showing the maker's label
    QTest::keyClick(first.TopWidget(), Qt::Key_Return);
  });
  first.ShowModal();
  EXPECT_TRUE(sawSameWhileOpen);
  EXPECT_FALSE(firstTop.isNull());  // ShowModal has only just returned
  RunEventLoop();
  EXPECT_TRUE(firstTop.isNull());

  QCursor::setPos(QPoint(1000, 1000));  // the pointer has moved on, away from where the icon was
  AboutWindow& second = ShowAbout();
  EXPECT_TRUE(second.IsOpen());
  EXPECT_EQ(second.AppIcon()->Backdrop, IconPict());
}

TEST_F(AboutTest, TheBadgeIsRows32To39OfTheTargetPictureUnscaled) {
  AboutWindow& about = ShowAbout();
  const std::shared_ptr<Picture> source = TargetSystemPict();
  ASSERT_NE(source, nullptr);
  const QImage band = Image(source).copy(0, 32, 16, 8);
  EXPECT_EQ(Shown(*about.TheTargetSystemDisplay()), band);
  // The band differs from its neighbours, so a shifted or scaled copy would not pass.
  EXPECT_NE(band, Image(source).copy(0, 24, 16, 8));
}
