#pragma once

#include "sound/SoundOutput.h"

#include <QLibrary>
#include <QString>

#include <memory>

namespace lullet {

// The sound output lives in a module of its own (lib/lullet-sound.so beside the program), so Qt
// Multimedia and the many libraries it brings are loaded at the first sound, not at every start.
// The module says its version first; only a module of the program's own version is used, as the
// program and the module share SoundOutput's layout. Its entry point, given that version, makes a
// new output the caller owns (null for a version it was not built for).
// The version goes up with every change to SoundOutput or to either entry point.
inline constexpr int kSoundModuleVersion = 2;
inline constexpr char kSoundModuleVersionEntry[] = "lullet_sound_module_version";
using SoundModuleVersionEntry = int (*)();
inline constexpr char kSoundModuleEntry[] = "lullet_create_sound_output";
using SoundModuleEntry = SoundOutput* (*)(int version);

// Where the module sits for the program in `programFolder`.
QString SoundModulePath(const QString& programFolder);

// The sound output of the module at `modulePath`, loaded when it is first needed. A module that
// can't be loaded means no sound output: available() is false, and start() says NoOutput. Only a
// regular file is loaded, so a named pipe put there never holds up the first sound.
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
  // Loads the module and makes its output; why not, when it doesn't.
  QString loadOutput();

  QString path_;
  QLibrary library_;
  bool tried_ = false;
  // Goes before the library that holds its code (a QLibrary never unloads on destruction).
  std::unique_ptr<SoundOutput> output_;
};

}  // namespace lullet
