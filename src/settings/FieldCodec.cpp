#include "settings/FieldCodec.h"

#include "platform/Numbers.h"
#include "platform/RuntimeError.h"

#include <array>
#include <cmath>

namespace lullet {

namespace {

constexpr char16_t kUnrepresentable = u'?';

// Windows-1252 codes 128..159. The five positions the code page leaves undefined map to the
// control characters of the same number, so every code survives a decode and encode unchanged.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 128..135
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 136..143
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 144..151
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 152..159
};

char16_t fromCodePage(int code) {
  if (code >= 128 && code < 160) return kHighTable[static_cast<std::size_t>(code - 128)];
  return static_cast<char16_t>(code);  // 0..127 are ASCII, 160..255 equal Latin-1
}

int toCodePage(char32_t c) {
  if (c < 128 || (c >= 160 && c < 256)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kHighTable.size(); ++i) {
    if (kHighTable[i] == c) return static_cast<int>(128 + i);
  }
  return kUnrepresentable;
}

// The number before a "*". strictNumber() refuses what is not a number at all; a number that is
// not a character code is an invalid argument, as it would be for any character conversion.
int readCode(const QString& run) {
  const double value = strictNumber(run);
  if (!(value >= 0.0 && value <= 255.0) || std::floor(value) != value) {
    throw RuntimeError(err::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
  }
  return static_cast<int>(value);
}

}  // namespace

QString EncodeField(const QString& text) {
  QString result;
  result.reserve(text.size() * 4);
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    // A character outside the Basic Multilingual Plane is one "?", not one per surrogate.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    result += QString::number(toCodePage(c));
    result += u'*';
  }
  return result;
}

QString DecodeField(const QString& line) {
  QString result;
  QString run;
  bool afterStar = false;
  for (QChar c : line) {
    if (c != u'*') {
      run += c;
      continue;
    }
    const int code = (run.isEmpty() && !afterStar) ? 0 : readCode(run);
    result += QChar(fromCodePage(code));
    run.clear();
    afterStar = true;
  }
  return result;
}

}  // namespace lullet
