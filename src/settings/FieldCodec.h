#pragma once

#include <QString>

// The settings file stores each setting as the decimal character codes of its text, every code
// followed by "*". Codes are Windows-1252, the code page the settings file has always used.
namespace lullet {

// "abc" gives "97*98*99*". A character Windows-1252 cannot represent is written as "?" (63).
QString EncodeField(const QString& text);

// The reverse of EncodeField. Characters after the last "*" are dropped. An empty run before the
// first "*" reads as code 0; any other run must be a whole number 0..255, otherwise this fails
// with RuntimeError (13 for a run that is not a number, 5 for a code out of range).
QString DecodeField(const QString& line);

}  // namespace lullet
