/*
 * Checks that Val reads the number at the start of the text, skipping leading spaces, and gives 0
 * when none starts it.
 */
#include <gtest/gtest.h>

#include "framework/Text.h"

TEST(Val, ReadsTheNumberThatBeginsTheText) {
  struct Case { const char* text; double value; };
  const Case cases[] = {
      {"5", 5}, {"12abc", 12}, {"  7", 7}, {"-3x", -3}, {"1.5", 1.5},
      {"", 0}, {"abc", 0}, {"R", 0}, {"-", 0}, {".", 0}, {"0009", 9},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}
