// Digit keys as Qt hands them to the main window on X11. With Ctrl held, the event's text is the
// control code that the X keyboard makes of the digit (Ctrl+5 types "\x1d", Ctrl+8 "\x7f"); only
// Ctrl+1 and Ctrl+9 keep their digit. The board must still see the digit and turn the lone cell
// left, on every cell, from the main row and from the keypad.
#include <QApplication>
#include <QKeyEvent>
#include <string>

#include "MainWindowFixture.h"
#include "TestWindow.h"

namespace {
struct DigitCase {
  int digit;
  QString controlText;  // what X11 types for Ctrl with this digit
  const char* toLone;   // plain keys that make the digit's cell the lone cell, from the solved layout
};

const DigitCase kDigits[] = {
    {1, "1", "5221"}, {2, QString(QChar(0)), "52"}, {3, "\x1b", "5223"}, {4, "\x1c", "588774"},
    {5, "\x1d", ""},  {6, "\x1e", "588996"},        {7, "\x1f", "5887"}, {8, "\x7f", "58"},
    {9, "9", "5889"},
};

class DigitKeys : public MainWindowTest {
 protected:
  // The solved layout, then the keys of the path.
  void Reach(const std::string& keys) {
    window->ActionReset();
    Settle();
    for (char key : keys) Play({std::string(1, key)});
  }
  // A real key press as the X11 platform delivers it to the window.
  void PressWithControl(int digit, const QString& text, Qt::KeyboardModifiers extra) {
    SetControlKeySource([] { return true; });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit, Qt::ControlModifier | extra, text);
    QApplication::sendEvent(window->TopWidget(), &press);
    Settle();
  }
};
}  // namespace

TEST_F(DigitKeys, ControlWithADigitTurnsTheLoneCellLeftOnEveryCell) {
  Open();
  Tick(3);
  for (const DigitCase& c : kDigits) {
    const std::string digit(1, static_cast<char>('0' + c.digit));
    SCOPED_TRACE("digit " + digit);
    // Three right turns are one left turn; one right turn is not.
    Reach(c.toLone);
    Play({digit, digit, digit});
    const QImage left = Screen(Board());
    Reach(c.toLone);
    Play({digit});
    const QImage right = Screen(Board());
    ASSERT_NE(left, right);

    for (Qt::KeyboardModifiers where : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
      SCOPED_TRACE(where ? "keypad" : "main row");
      Reach(c.toLone);
      const QImage before = Screen(Board());
      PressWithControl(c.digit, c.controlText, where);
      EXPECT_EQ(Screen(Board()), left);
      EXPECT_NE(Screen(Board()), before);
    }
  }
}
