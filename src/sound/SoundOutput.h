#pragma once

#include "sound/WavFile.h"

#include <QByteArray>
#include <QByteArrayView>

namespace lullet {

// Sample encodings the sound output is fed, in host byte order; 8-bit unsigned, the rest signed.
enum class PcmSample { U8, S16, S32, F32 };

// How the samples handed to the sound output are laid out. Our own rather than Qt Multimedia's,
// so that the program needs Qt Multimedia only once it plays a sound.
class PcmFormat {
 public:
  PcmFormat() = default;
  PcmFormat(int sampleRate, int channels, PcmSample sample)
      : sampleRate_(sampleRate), channels_(channels), sample_(sample) {}

  int sampleRate() const { return sampleRate_; }
  int channelCount() const { return channels_; }
  PcmSample sampleFormat() const { return sample_; }
  int bytesPerSample() const {
    switch (sample_) {
      case PcmSample::U8:
        return 1;
      case PcmSample::S16:
        return 2;
      case PcmSample::S32:
      case PcmSample::F32:
        return 4;
    }
    return 0;
  }
  int bytesPerFrame() const { return bytesPerSample() * channels_; }

 private:
  int sampleRate_ = 0;
  int channels_ = 0;
  PcmSample sample_ = PcmSample::S16;
};

// Samples ready for the sound output: the format it is asked for and the raw samples in it.
struct PcmSound {
  PcmFormat format;
  QByteArray samples;
};

// Silence appended after every sound. The output stops once it has run out of samples, and audio
// still queued on the way to the speaker would be cut off with it; the silence is what gets cut.
inline constexpr int kTrailingSilenceMs = 300;

// The samples of a checked WAV file (`file` is the whole file `format` was read from) in a format
// Qt's sound output takes, followed by `silenceMs` of silence. 24-bit samples become 32-bit ones,
// as Qt has no 24-bit format; the rest are copied as they are (converted to host byte order).
PcmSound PrepareForOutput(const WavFormat& format, QByteArrayView file,
                          int silenceMs = kTrailingSilenceMs);

// The machine's sound output, as the play command needs it.
class SoundOutput {
 public:
  enum class Start { Started, NoOutput, Refused, Failed };

  virtual ~SoundOutput() = default;

  // Whether the machine has a sound output at all.
  virtual bool available() = 0;
  // Starts playing and returns at once. A sound still playing is stopped: a rest has one sound.
  // NoOutput when there turned out to be no output after all, Refused when the output does not
  // take the format, Failed for any other failure to start.
  virtual Start start(PcmSound sound) = 0;
};

}  // namespace lullet
