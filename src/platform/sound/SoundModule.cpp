/*
 * Puts a library loaded on demand behind the SoundOutput interface. available() and start() both
 * go through load(), so either may come first, and output_ holds the outcome for later calls.
 */
#include "platform/sound/SoundModule.h"

#include "platform/Paths.h"

#include <cstdio>
#include <utility>

namespace lullet {

QString SoundModulePath(const QString& programFolder) {
  return JoinFolderFile(programFolder, QStringLiteral("lib/lullet-sound.so"));
}

ModuleSoundOutput::ModuleSoundOutput(const QString& modulePath) : library_(modulePath) {}

ModuleSoundOutput::~ModuleSoundOutput() = default;

bool ModuleSoundOutput::load() {
  // Marked as tried before the attempt, so a failure is neither retried nor printed again.
  if (std::exchange(tried_, true)) return output_ != nullptr;
  // resolve() loads the library itself if needed, and gives null when that fails.
  const auto entry = reinterpret_cast<SoundModuleEntry>(library_.resolve(kSoundModuleEntry));
  if (entry != nullptr) output_.reset(entry());
  if (output_ == nullptr) {
    // The user hears nothing and is told there is no sound output; this says why.
    std::fprintf(stderr, "Lullet can't load its sound module: %s\n",
                 qPrintable(library_.errorString()));
  }
  return output_ != nullptr;
}

bool ModuleSoundOutput::available() { return load() && output_->available(); }

SoundOutput::Start ModuleSoundOutput::start(PcmSound sound) {
  if (!load()) return Start::NoOutput;
  return output_->start(std::move(sound));
}

}  // namespace lullet
