#pragma once

#include "platform/sound/SoundOutput.h"

#include <QLibrary>
#include <QString>

#include <memory>

namespace lullet {

// The sound output lives in a module of its own (lib/lullet-sound.so beside the program), so Qt
// Multimedia and the many libraries it brings are loaded at the first sound, not at every start.
// The module's one entry point makes a new output the caller owns.
inline constexpr char kSoundModuleEntry[] = "lullet_create_sound_output";
using SoundModuleEntry = SoundOutput* (*)();

// Where the module sits for the program in `programFolder`.
QString SoundModulePath(const QString& programFolder);

// The sound output of the module at `modulePath`, loaded when it is first needed. A module that
// can't be loaded means no sound output: available() is false, and start() says NoOutput.
class ModuleSoundOutput final : public SoundOutput {
 public:
  explicit ModuleSoundOutput(const QString& modulePath);
  ~ModuleSoundOutput() override;
  ModuleSoundOutput(const ModuleSoundOutput&) = delete;
  ModuleSoundOutput& operator=(const ModuleSoundOutput&) = delete;

  // Loads the module, once; whether it gave an output.
  bool load();

  bool available() override;
  Start start(PcmSound sound) override;

 private:
  QLibrary library_;
  bool tried_ = false;
  // Goes before the library that holds its code (a QLibrary never unloads on destruction).
  std::unique_ptr<SoundOutput> output_;
};

}  // namespace lullet
