/*
 * Converts text to and from Windows-1252, one byte for each code point.
 */
#include "platform/tray/AnsiText.h"

#include "platform/Windows1252.h"

namespace lullet {

QByteArray toAnsi(const QString& text, qsizetype limit) {
  QByteArray bytes;
  bytes.reserve(limit >= 0 ? qMin(limit, text.size()) : text.size());
  forEachCodePoint(text, [&](char32_t c) {
    // A negative limit means none; 0 gives an empty result.
    if (limit >= 0 && bytes.size() >= limit) return false;
    bytes += static_cast<char>(toWindows1252(c));
    return true;
  });
  return bytes;
}

// Goes by `size` alone, so a zero byte doesn't end the text.
QString fromAnsi(const char* bytes, qsizetype size) {
  QString text;
  text.reserve(size);
  for (qsizetype i = 0; i < size; ++i) {
    const auto code = static_cast<unsigned char>(bytes[i]);
    text += QChar(fromWindows1252(code));
  }
  return text;
}

}  // namespace lullet
