// The text controls on a real offscreen window: what the text area shows and gives back, what
// the user may change, which controls a tab panel shows, and the font they all draw in.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>

#include "TestWindow.h"
#include "framework/Label.h"
#include "framework/TabPanel.h"
#include "framework/TextArea.h"

namespace {
// Reaches the Qt editor behind a TextArea so tests can read its document and move its cursor; the
// cast assumes Widget() returns a QPlainTextEdit.
QPlainTextEdit& EditOf(const TextArea& area) { return *static_cast<QPlainTextEdit*>(area.Widget()); }
}  // namespace

TEST(TextArea, ShowsEveryLineEndAsALineBreakAndGivesTheLinesBackEndedByCR) {
  const struct {
    const char* given;
    // Four slots hold up to four shown lines; unused slots stay null and are dropped when the
    // expected list is built.
    const char* shownLines[4];
    const char* text;
  } cases[] = {
      {"一行目\r二行目\r", {"一行目", "二行目", ""}, "一行目\r二行目\r"},
      {"a\rb", {"a", "b"}, "a\rb"},
      {"a\nb\r\nc", {"a", "b", "c"}, "a\rb\rc"},
      {"\r\r", {"", "", ""}, "\r\r"},
  };
  TextArea* area = nullptr;
  // The control is made inside the window's build callback, so its pointer is captured by
  // reference for use once the window exists.
  TestWindow window([&](TestWindow& w) { area = w.Add<TextArea>("Area"); });
  window.ShowExposed();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Every case reuses the same area, so each SetText must replace the text left by the case
    // before it.
    area->SetText(c.given);
    QTextDocument& document = *EditOf(*area).document();
    std::vector<std::string> lines;
    // Each block of the document is one shown line: "a\nb\r\nc" gives three blocks, so CRLF counts
    // as one line end, and a trailing CR leaves an empty last block, which is why "\r\r" shows
    // three empty lines.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      lines.push_back(block.text().toStdString());
    }
    std::vector<std::string> expected;
    for (const char* line : c.shownLines) {
      if (line) expected.push_back(line);
    }
    EXPECT_EQ(lines, expected);
    // Text() ends every line with CR whichever line end was given, so "a\nb\r\nc" comes back as
    // "a\rb\rc".
    EXPECT_EQ(area->Text(), c.text);
  }
}

TEST(TextArea, OnlyAnEditableAreaTakesTheUsersTyping) {
  TextArea* locked = nullptr;
  TextArea* open = nullptr;
  TestWindow window([&](TestWindow& w) {
    locked = w.Add<TextArea>("Locked");
    open = w.Add<TextArea>("Open");
    for (TextArea* area : {locked, open}) area->SetText("本文\r");
    locked->SetReadOnly(true);
  });
  window.ShowExposed();
  for (TextArea* area : {locked, open}) {
    // The cursor is moved past the final CR so the typed text lands on the empty last line; Return
    // then adds a line break that Text() gives back as CR, hence "本文\rxy\r" for the open area.
    EditOf(*area).moveCursor(QTextCursor::End);
    QTest::keyClicks(area->Widget(), "xy");
    QTest::keyClick(area->Widget(), Qt::Key_Return);
  }
  EXPECT_TRUE(locked->ReadOnly());
  EXPECT_EQ(locked->Text(), "本文\r");
  EXPECT_FALSE(open->ReadOnly());
  EXPECT_EQ(open->Text(), "本文\rxy\r");
}

TEST(TextArea, HiddenSelectionShowsOnlyWhileTheAreaHasTheFocus) {
  TextArea* hiding = nullptr;
  TextArea* showing = nullptr;
  TestWindow window(200, 100, [&](TestWindow& w) {
    hiding = w.Add<TextArea>("Hiding");
    showing = w.Add<TextArea>("Showing");
    hiding->SetBounds(0, 0, 100, 100);
    showing->SetBounds(100, 0, 100, 100);
    for (TextArea* area : {hiding, showing}) {
      area->SetText("選択された文字\r");
      area->SetTextColor(RGB(0, 0, 0));
      area->SetBackColor(RGB(255, 255, 255));
    }
    hiding->SetHideSelection(true);
  });
  window.ShowExposed();
  // Counts the pixels that are neither the plain text's black-on-white nor grey between them.
  auto highlighted = [](const TextArea& area) {
    const QImage image = Screen(area);
    int count = 0;
    // Only a patch near the top-left is sampled, where the first line's selected characters lie.
    for (int y = 4; y < 20; ++y) {
      for (int x = 4; x < 60; ++x) {
        const QColor c = image.pixelColor(x, y);
        // Black, white and anti-aliased greys all have equal channels, so only a tinted selection
        // highlight is counted.
        if (c.red() != c.green() || c.green() != c.blue()) ++count;
      }
    }
    return count;
  };
  for (TextArea* area : {hiding, showing}) {
    EditOf(*area).selectAll();
    // Focus is taken from both areas so the hiding area's selection should vanish while the other
    // keeps its highlight.
    area->Widget()->clearFocus();
  }
  EXPECT_EQ(highlighted(*hiding), 0);
  EXPECT_GT(highlighted(*showing), 0);

  hiding->Widget()->setFocus();
  // Without focus the following check would tell nothing, so the test stops here if focus could
  // not be given.
  ASSERT_TRUE(hiding->Widget()->hasFocus());
  EXPECT_GT(highlighted(*hiding), 0);
}

TEST(TabPanel, TitlesAndTheCurrentTab) {
  TabPanel* panel = nullptr;
  TestWindow window([&](TestWindow& w) {
    panel = w.Add<TabPanel>("Panel");
    panel->SetTabDefinition("一\r二\r三");
  });
  window.ShowExposed();
  ASSERT_EQ(panel->PanelCount(), 3);
  EXPECT_EQ(panel->Caption(0), "一");
  EXPECT_EQ(panel->Caption(2), "三");
  // A caption index past the last tab gives an empty string rather than failing.
  EXPECT_EQ(panel->Caption(3), "");
  EXPECT_EQ(panel->Value(), 0);
  panel->SetValue(2);
  EXPECT_EQ(panel->Value(), 2);
  for (int32_t outside : {-1, 3}) {
    // Out-of-range values, -1 and 3, are ignored and leave the current tab at 2.
    panel->SetValue(outside);
    EXPECT_EQ(panel->Value(), 2);
  }
}

TEST(TabPanel, ControlsOnAPageShowOnlyWithTheirPageAndKeepTheirPlaceInTheWindow) {
  TabPanel* panel = nullptr;
  std::vector<TextArea*> areas;
  TestWindow window(300, 200, [&](TestWindow& w) {
    panel = w.Add<TabPanel>("Panel");
    panel->SetBounds(0, 1, 300, 199);
    panel->SetTabDefinition("一\r二\r三");
    for (int32_t page = 0; page < 3; ++page) {
      areas.push_back(w.Add<TextArea>("Area" + std::to_string(page)));
      // Each area is placed in window coordinates, and the check below confirms that adding it to
      // a page does not move it relative to the content widget.
      areas.back()->SetBounds(6, 23, 288, 170);
      panel->AddToPage(*areas.back(), page);
    }
  });
  window.ShowExposed();
  // The order 0, 2, 1 makes each switch hide a page that was showing, including a jump past the
  // middle page.
  for (int32_t current : {0, 2, 1}) {
    panel->SetValue(current);
    for (int32_t page = 0; page < 3; ++page) {
      SCOPED_TRACE(testing::Message() << "current " << current << ", page " << page);
      EXPECT_EQ(areas[page]->Widget()->isVisible(), page == current);
      const QPoint inWindow = areas[page]->Widget()->mapTo(window.ContentWidget(), QPoint(0, 0));
      EXPECT_EQ(inWindow, QPoint(6, 23));
    }
  }
}

TEST(Label, ShowsItsTextInItsColour) {
  Label* label = nullptr;
  TestWindow window(120, 20, [&](TestWindow& w) {
    label = w.Add<Label>("Label");
    label->SetBounds(0, 0, 120, 20);
    label->SetTextStyle({.TextFont = "System", .TextSize = 16, .Bold = true});
    label->SetTextColor(RGB(255, 0, 0));
    label->SetText("赤い字");
  });
  window.ShowExposed();
  EXPECT_EQ(label->Text(), "赤い字");
  const QImage image = Screen(*label);
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Only pixels exactly pure red count; anti-aliased edges blend with the background, but the
      // glyph interiors should match.
      if (ColorAt(image, x, y) == RGB(255, 0, 0)) ++red;
    }
  }
  EXPECT_GT(red, 0);
  // Left-aligned: nothing drawn in the right half.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 80; x < image.width(); ++x) EXPECT_NE(ColorAt(image, x, y), RGB(255, 0, 0));
  }
}

TEST(TextStyle, SystemIsOneFamilyThatDrawsJapaneseAndLatinAlikeInEveryTextControl) {
  const char* const mixed[] = {"2026.4.1　版10.0.0", "「Zorvane」の盤は3 x 3", "Qt 6 と GoogleTest", "①②（）・ー"};
  std::vector<Control*> controls;
  TestWindow window(300, 200, [&](TestWindow& w) {
    auto* label = w.Add<Label>("Label");
    label->SetTextStyle({.TextFont = "System", .TextSize = 12});
    auto* area = w.Add<TextArea>("Area");
    area->SetTextStyle({.TextFont = "System", .TextSize = 12});
    auto* panel = w.Add<TabPanel>("Panel");
    panel->SetTextStyle({.TextFont = "System", .TextSize = 9});
    controls = {label, area, panel};
  });
  window.ShowExposed();
  for (Control* control : controls) {
    SCOPED_TRACE(control->Name());
    const QFont font = control->Widget()->font();
    // The family name "System" is expected to be mapped to IPAGothic on the widget's font.
    EXPECT_EQ(font.family(), "IPAGothic");
    // QFontInfo reports the family actually resolved, so this fails if IPAGothic is absent and
    // another font is substituted.
    EXPECT_EQ(QFontInfo(font).family(), "IPAGothic") << "the family is installed, not a stand-in";
    // The family itself holds every character: none comes from a fallback font of another look.
    const QRawFont drawn = QRawFont::fromFont(font);
    for (const char* text : mixed) {
      // Iterating UCS-4 code points checks each character separately, including full-width ones
      // such as the ideographic space and circled digits.
      for (const char32_t c : QString::fromUtf8(text).toUcs4()) {
        EXPECT_TRUE(drawn.supportsCharacter(c)) << text << ": U+" << std::hex << static_cast<uint32_t>(c);
      }
    }
  }
}

TEST(TextStyle, ANamedFamilyAndTheSizeAndStyleAreKept) {
  Label* label = nullptr;
  TestWindow window([&](TestWindow& w) {
    label = w.Add<Label>("Label");
    label->SetTextStyle({.TextFont = "DejaVu Sans", .TextSize = 15, .Bold = true, .Italic = true});
  });
  window.ShowExposed();
  const QFont font = label->Widget()->font();
  EXPECT_EQ(font.family(), "DejaVu Sans");
  // TextSize is expected to be applied as a pixel size, not a point size.
  EXPECT_EQ(font.pixelSize(), 15);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  EXPECT_FALSE(font.underline());
}
