#pragma once

#include "base/Dialogs.h"
#include "sound/MediaCommands.h"
#include "sound/SoundNotices.h"
#include "sound/SoundOutput.h"

#include <memory>

namespace lullet {

// The multimedia commands on Qt Multimedia. "play" reads and checks the WAV file itself, so a
// damaged or hostile file gives a message instead of a crash, and starts it on the sound output
// without waiting for it. A play while a sound is playing stops that sound and starts the new one.
// What goes wrong is told in a box that opens after the running handler (SoundNotices), once a run
// per sound file; a machine without any sound output is told so once, and later plays are silent.
// The program keeps one instance for its whole run.
class QtMediaCommands final : public MediaCommands {
 public:
  // With the sound output of the module in the program's folder, loaded at the first sound.
  QtMediaCommands(Dialogs& dialogs, const QString& programFolder);
  // With a sound output of the caller's choosing (tests script one).
  QtMediaCommands(Dialogs& dialogs, std::unique_ptr<SoundOutput> output);
  ~QtMediaCommands() override;

  void mciExecute(const QString& command) override;
  // Loads the sound module and asks it for the machine's output (Qt Multimedia connects to the
  // sound server then): the first sound of a run would wait tens of milliseconds for it.
  void prepare() override;

 private:
  void play(const QString& path);
  void tellNoOutput();
  void tellCannotPlay(const QString& path, SoundProblem problem, const QString& detail = {});

  SoundNotices notices_;
  std::unique_ptr<SoundOutput> output_;
};

}  // namespace lullet
