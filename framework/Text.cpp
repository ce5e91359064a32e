/*
 * Reads the decimal number at the start of a text, stopping at the first character that cannot
 * continue it.
 */
#include "framework/Text.h"

#include <cctype>
#include <cstdlib>

double Val(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      number += text[i++];
      digits = true;
    }
  }
  // A lone sign or point has no digits and gives 0; " -12.5x" hands "-12.5" to strtod, and "1e3"
  // gives 1, as no exponent is read.
  if (!digits) return 0.0;
  return std::strtod(number.c_str(), nullptr);
}
