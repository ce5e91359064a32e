/*
 * Converts UTF-8 text to CP932 through iconv, a buffer of 256 bytes at a time, putting "?" where a
 * character cannot go.
 */
#include "framework/TextEncoding.h"

#include <iconv.h>

#include <cerrno>

std::string ConvertToMacJapanese(const std::string& text) {
  iconv_t converter = ::iconv_open("CP932", "UTF-8");
  // Without a converter each input byte becomes one "?".
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(text.size(), '?');
  std::string result;
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buffer[256];
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    result.append(buffer, static_cast<size_t>(out - buffer));
    // E2BIG only means the buffer filled; the next round empties it.
    if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // Not convertible or not UTF-8: one "?" for the character (or stray byte) and go on.
    result += '?';
    // Skips the failing byte and its continuation bytes, so one character yields one "?".
    do {
      ++in;
      --inLeft;
    } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
  }
  ::iconv_close(converter);
  return result;
}
