#pragma once

#include "sound/SoundMessages.h"

#include <QByteArrayView>
#include <QString>

namespace lullet {

// Sample encodings of the WAV files we play; all little-endian, 8-bit unsigned, the rest signed.
enum class SampleFormat { U8, S16, S24, S32, F32 };

// What a WAV file holds, as far as playing it needs: the encoding and where its samples are.
struct WavFormat {
  SampleFormat sample = SampleFormat::S16;
  int channels = 0;
  int sampleRate = 0;
  qsizetype dataOffset = 0;  // of the first sample, from the start of the file
  qsizetype dataSize = 0;    // whole frames only: a partial last frame is left out

  int bytesPerSample() const;
  int bytesPerFrame() const { return bytesPerSample() * channels; }
  qint64 frameCount() const { return bytesPerFrame() > 0 ? dataSize / bytesPerFrame() : 0; }
};

// The outcome of checking a file's bytes: a problem, or the format.
struct WavCheck {
  SoundProblem problem = SoundProblem::None;
  QString detail;  // with Unsupported: what we cannot play, e.g. "12-bit samples"
  WavFormat format;

  bool ok() const { return problem == SoundProblem::None; }
};

// Checks a whole file's bytes: a RIFF WAVE file with a "fmt " chunk of PCM (8, 16, 24 or 32-bit
// integers) or 32-bit float samples, 1 to 8 channels at 8000 to 192000 Hz, and a "data" chunk
// that lies within the file. Never reads outside `file`. The RIFF size field is not trusted (many
// writers leave it wrong); the chunks are walked within the bytes there are.
WavCheck CheckWav(QByteArrayView file);

}  // namespace lullet
