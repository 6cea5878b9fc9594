#include "platform/tray/AnsiText.h"

#include <array>

namespace lullet {

namespace {

// Windows-1252 codes 128..159; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 128..135
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 136..143
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 144..151
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 152..159
};

char toAnsiByte(char32_t c) {
  if (c < 128 || (c >= 160 && c < 256)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighTable.size(); ++i) {
    if (kHighTable[i] == c) return static_cast<char>(128 + i);
  }
  return '?';
}

}  // namespace

QByteArray toAnsi(const QString& text, qsizetype limit) {
  QByteArray bytes;
  bytes.reserve(limit >= 0 ? qMin(limit, text.size()) : text.size());
  for (qsizetype i = 0; i < text.size() && (limit < 0 || bytes.size() < limit); ++i) {
    char32_t c = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    bytes += toAnsiByte(c);
  }
  return bytes;
}

QString fromAnsi(const char* bytes, qsizetype size) {
  QString text;
  text.reserve(size);
  for (qsizetype i = 0; i < size; ++i) {
    const auto code = static_cast<unsigned char>(bytes[i]);
    text += QChar(code >= 128 && code < 160 ? kHighTable[code - 128] : char16_t{code});
  }
  return text;
}

}  // namespace lullet
