#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace lullet::wmf {

// Text in a metafile is in the code page of its font's character set.

// The encoding name (for QStringDecoder) of a GDI character set: ANSI and DEFAULT are
// windows-1252, the others their Windows code pages. SYMBOL is read as Latin-1, its bytes being
// glyph positions in a symbol font rather than characters.
const char* encodingForCharset(int charset);

// One character and the number of bytes it took, so that per-byte advances can be summed.
struct DecodedChar {
  QString text;
  int bytes = 1;
};

QString decodeText(QByteArrayView bytes, int charset);
// The same text split into characters; double-byte code pages yield characters of two bytes.
std::vector<DecodedChar> decodeChars(QByteArrayView bytes, int charset);

}  // namespace lullet::wmf
