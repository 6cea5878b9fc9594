#include "trayshell/AnsiText.h"

#include "base/Windows1252.h"

namespace lullet {

// Both run on every tick for the tray's countdown tip: they write into storage sized once
// instead of appending a character at a time.
QByteArray toAnsi(const QString& text, qsizetype limit) {
  QByteArray bytes(limit >= 0 ? qMin(limit, text.size()) : text.size(), Qt::Uninitialized);
  char* out = bytes.data();
  qsizetype count = 0;
  forEachCodePoint(text, [&](char32_t c) {
    if (count == bytes.size()) return false;
    out[count++] = static_cast<char>(toWindows1252(c));
    return true;
  });
  bytes.truncate(count);
  return bytes;
}

QString fromAnsi(const char* bytes, qsizetype size) {
  QString text(size, Qt::Uninitialized);
  QChar* out = text.data();
  for (qsizetype i = 0; i < size; ++i) {
    out[i] = QChar(fromWindows1252(static_cast<unsigned char>(bytes[i])));
  }
  return text;
}

}  // namespace lullet
