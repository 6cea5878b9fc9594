// LoadSettings on any Options.dat: it loads or fails with a RuntimeError, in bounded time and
// memory.
#include "FuzzSupport.h"
#include "base/RuntimeError.h"
#include "settings/AtomicFileWriter.h"
#include "settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = lullet::fuzz::writeScratchFile(QStringLiteral("Options.dat"),
                                                      lullet::fuzz::bytesOf(data, size));
  lullet::AtomicFileWriter writer;
  lullet::SettingsFile file(path, writer);
  lullet::SettingsState state;
  try {
    file.LoadSettings(state);
  } catch (const lullet::RuntimeError&) {
  }
  return 0;
}
