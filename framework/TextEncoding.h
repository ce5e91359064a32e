#pragma once
// Conversions of UTF-8 text to other text encodings.
#include <string>

// The text in the Japanese Mac encoding, through its closest relative that iconv offers
// (CP932, Shift_JIS with the vendor extensions). A character it cannot hold, or a byte that is
// not UTF-8, becomes "?".
std::string ConvertToMacJapanese(const std::string& text);
