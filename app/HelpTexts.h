#pragma once
// The texts of the Help window's seven tabs, in tab order: purpose, operation, commentary,
// history, terms of use, thanks, special thanks. Plain UTF-8 text in which every line, the last
// one included, ends with CR.
#include <array>
#include <string_view>

extern const std::array<std::string_view, 7> HelpTexts;
