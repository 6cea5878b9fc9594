#pragma once

#include <QByteArray>
#include <QString>

// The system's 8-bit code page, Windows-1252, which the notification area's records carry. Qt
// only knows it through ICU, so the program keeps its own table.
namespace lullet {

// One byte per character; a character the code page lacks becomes "?", a character outside the
// Basic Multilingual Plane one "?" for the pair. At most `limit` bytes are made (-1: no limit).
QByteArray toAnsi(const QString& text, qsizetype limit = -1);

// The reverse; the five codes Windows-1252 leaves undefined (129, 141, 143, 144, 157) become the
// control characters of the same number.
QString fromAnsi(const char* bytes, qsizetype size);

}  // namespace lullet
