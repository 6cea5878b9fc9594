#include "wmf/TextCodec.h"

#include <QStringDecoder>

namespace lullet::wmf {

namespace {

constexpr int kSymbolCharset = 2;

// Falls back to windows-1252, then Latin-1, when Qt lacks the code page (Qt without ICU).
QStringDecoder decoderFor(int charset) {
  QStringDecoder decoder(encodingForCharset(charset));
  if (decoder.isValid()) return decoder;
  QStringDecoder ansi("windows-1252");
  if (ansi.isValid()) return ansi;
  return QStringDecoder(QStringConverter::Latin1);
}

}  // namespace

const char* encodingForCharset(int charset) {
  switch (charset) {
    case kSymbolCharset:
      return "ISO-8859-1";
    case 77:
      return "macintosh";
    case 128:
      return "windows-31j";
    case 129:
      return "windows-949";
    case 134:
      return "GBK";
    case 136:
      return "Big5";
    case 161:
      return "windows-1253";
    case 162:
      return "windows-1254";
    case 163:
      return "windows-1258";
    case 177:
      return "windows-1255";
    case 178:
      return "windows-1256";
    case 186:
      return "windows-1257";
    case 204:
      return "windows-1251";
    case 222:
      return "windows-874";
    case 238:
      return "windows-1250";
    case 255:
      return "IBM437";
    default:  // ANSI (0), DEFAULT (1), and sets Qt has no converter for (Johab)
      return "windows-1252";
  }
}

QString decodeText(QByteArrayView bytes, int charset) {
  QStringDecoder decoder = decoderFor(charset);
  return decoder.decode(bytes);
}

std::vector<DecodedChar> decodeChars(QByteArrayView bytes, int charset) {
  std::vector<DecodedChar> chars;
  chars.reserve(bytes.size());
  QStringDecoder decoder = decoderFor(charset);
  int pending = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    ++pending;
    const QString piece = decoder.decode(bytes.sliced(i, 1));
    if (piece.isEmpty()) continue;  // a lead byte: the character ends with the next one
    chars.push_back({piece, pending});
    pending = 0;
  }
  if (pending > 0) chars.push_back({QString(QChar::ReplacementCharacter), pending});
  return chars;
}

}  // namespace lullet::wmf
