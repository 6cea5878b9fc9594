// The entry points of the sound module (lib/lullet-sound.so), looked up by name when the program
// first plays a sound.
#include "sound/QtSoundOutput.h"
#include "sound/SoundModule.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int lullet_sound_module_version() { return lullet::kSoundModuleVersion; }

// Null for a program of another version, which would not know this module's output.
extern "C" Q_DECL_EXPORT lullet::SoundOutput* lullet_create_sound_output(int version) {
  if (version != lullet::kSoundModuleVersion) return nullptr;
  return new lullet::QtSoundOutput();
}
