#include "settings/FieldCodec.h"

#include "base/Numbers.h"
#include "base/RuntimeError.h"
#include "base/Windows1252.h"

#include <cmath>

namespace lullet {

namespace {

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
  // A character outside the Basic Multilingual Plane is one "?", not one per surrogate.
  forEachCodePoint(text, [&result](char32_t c) {
    result += QString::number(toWindows1252(c));
    result += u'*';
    return true;
  });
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
    result += QChar(fromWindows1252(static_cast<unsigned char>(code)));
    run.clear();
    afterStar = true;
  }
  return result;
}

}  // namespace lullet
