#pragma once

#include "sound/SoundOutput.h"

class QAudioSink;

namespace lullet {

// The default sound output of the desktop's audio server, through Qt's QAudioSink. Each sound is
// fed from memory and followed by a short silence; when the sink has played everything it goes
// idle and is let go. Needs a running Qt event loop for the sound to go on after start().
class QtSoundOutput final : public SoundOutput {
 public:
  QtSoundOutput() = default;
  ~QtSoundOutput() override;
  QtSoundOutput(const QtSoundOutput&) = delete;
  QtSoundOutput& operator=(const QtSoundOutput&) = delete;

  bool available() override;
  Start start(PcmSound sound) override;

 private:
  // Stops the sound playing now, if any, and lets go of its sink.
  void release();

  QAudioSink* sink_ = nullptr;
};

}  // namespace lullet
