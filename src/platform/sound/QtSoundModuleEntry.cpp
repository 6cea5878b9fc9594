// The entry point of the sound module (lib/lullet-sound.so), looked up by name when the program
// first plays a sound.
#include "platform/sound/QtSoundOutput.h"
#include "platform/sound/SoundModule.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT lullet::SoundOutput* lullet_create_sound_output() {
  return new lullet::QtSoundOutput();
}
