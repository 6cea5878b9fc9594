// DecodeField on any line: it decodes or fails with a RuntimeError, nothing else; and whatever it
// decodes survives EncodeField and DecodeField unchanged.
#include "FuzzSupport.h"
#include "base/RuntimeError.h"
#include "settings/FieldCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Lines reach the codec as Latin-1 text, byte for character.
  const QString line = QString::fromLatin1(lullet::fuzz::bytesOf(data, size));
  QString decoded;
  try {
    decoded = lullet::DecodeField(line);
  } catch (const lullet::RuntimeError&) {
    return 0;
  }
  if (lullet::DecodeField(lullet::EncodeField(decoded)) != decoded) std::abort();
  return 0;
}
