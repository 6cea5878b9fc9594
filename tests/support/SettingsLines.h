#pragma once

#include "settings/FieldCodec.h"

#include <QByteArray>
#include <QStringList>

namespace lullet::test {

// The bytes of a settings file holding `texts`, one encoded line each, ended by CR LF.
inline QByteArray settingsBytes(const QStringList& texts) {
  QByteArray bytes;
  for (const QString& text : texts) bytes += EncodeField(text).toLatin1() + "\r\n";
  return bytes;
}

// The decoded lines of a settings file's bytes.
inline QStringList decodedLines(const QByteArray& bytes) {
  QStringList lines;
  for (const QByteArray& line : bytes.split('\n')) {
    if (!line.isEmpty()) lines.append(DecodeField(QString::fromLatin1(line.chopped(1))));
  }
  return lines;
}

}  // namespace lullet::test
