#include "base/Numbers.h"

#include "base/RuntimeError.h"

#include <cmath>
#include <limits>

namespace lullet {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Length of the number that starts at `from` in `s` (sign, digits, fraction, exponent), or 0 when
// no digit is found. Only ASCII is read, so the C-locale conversion below sees what we saw.
qsizetype scanNumber(const QString& s, qsizetype from) {
  qsizetype i = from;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
  qsizetype digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
    qsizetype expDigits = 0;
    while (j < s.size() && isDigit(s[j])) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i - from;
}

double toDouble(const QString& number) {
  bool ok = false;
  const double value = number.toLatin1().toDouble(&ok);
  // toDouble refuses what overflows a double; such a number is certainly outside 16 bits.
  return ok ? value : std::numeric_limits<double>::infinity();
}

}  // namespace

Int16 toInt16(double value) {
  if (!std::isfinite(value)) throw RuntimeError::overflow();
  const double rounded =
      std::nearbyint(value);  // the default rounding mode is to nearest, ties even
  if (rounded < -32768.0 || rounded > 32767.0) throw RuntimeError::overflow();
  return static_cast<Int16>(rounded);
}

Int16 addInt16(Int16 a, Int16 b) { return toInt16(static_cast<double>(a) + b); }

Int16 subtractInt16(Int16 a, Int16 b) { return toInt16(static_cast<double>(a) - b); }

double strictNumber(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && isBlank(text[start])) ++start;
  while (end > start && isBlank(text[end - 1])) --end;
  const QString body = text.mid(start, end - start);
  const qsizetype length = scanNumber(body, 0);
  if (length == 0 || length != body.size()) throw RuntimeError::typeMismatch();
  return toDouble(body);
}

Int16 strictInt16(const QString& text) { return toInt16(strictNumber(text)); }

double lenientNumber(const QString& text) {
  QString compact;
  compact.reserve(text.size());
  for (QChar c : text) {
    if (!isBlank(c) && c != u'\n' && c != u'\r') compact.append(c);
  }
  const qsizetype length = scanNumber(compact, 0);
  return length == 0 ? 0.0 : toDouble(compact.left(length));
}

}  // namespace lullet
