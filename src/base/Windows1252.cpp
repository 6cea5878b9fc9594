/*
 * Converts single characters between Unicode and the code page, with one table for both ways:
 * indexed to decode, searched to encode.
 */
#include "base/Windows1252.h"

#include <array>

namespace lullet {

namespace {

constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 128..135
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 136..143
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 144..151
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 152..159
};

}  // namespace

char16_t fromWindows1252(unsigned char code) {
  return code >= 128 && code < 160 ? kHighTable[code - 128u] : char16_t{code};
}

unsigned char toWindows1252(char32_t character) {
  if (character < 128 || (character >= 160 && character < 256)) {
    return static_cast<unsigned char>(character);
  }
  // Characters 128 to 159 get here too, and only the five undefined codes match: 0x81 is entry 1
  // and gives 129, while 0x80 gives "?".
  for (std::size_t i = 0; i < kHighTable.size(); ++i) {
    if (kHighTable[i] == character) return static_cast<unsigned char>(128 + i);
  }
  return '?';
}

}  // namespace lullet
