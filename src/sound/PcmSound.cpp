/*
 * Turns the sample bytes of a parsed WAV file into one playable buffer, with silence after the
 * sound if asked for. The output sample type is chosen first, because it fixes the bytes per frame
 * that the buffer sizes depend on. 24-bit samples are widened to 32 bits; the others keep their
 * width and are only put into host byte order.
 */
#include "sound/SoundOutput.h"

#include <QtEndian>

#include <cstring>

namespace lullet {

namespace {

PcmSample outputSample(SampleFormat sample) {
  switch (sample) {
    case SampleFormat::U8:
      return PcmSample::U8;
    case SampleFormat::S16:
      return PcmSample::S16;
    case SampleFormat::S24:
    case SampleFormat::S32:
      return PcmSample::S32;
    case SampleFormat::F32:
      return PcmSample::F32;
  }
  return PcmSample::S16;
}

// Copies little-endian samples of `width` bytes into host order.
void copySamples(const char* from, char* to, qsizetype bytes, int width) {
  if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
    std::memcpy(to, from, static_cast<size_t>(bytes));
  } else {
    for (qsizetype i = 0; i + width <= bytes; i += width) {
      for (int k = 0; k < width; ++k) to[i + k] = from[i + width - 1 - k];
    }
  }
}

}  // namespace

PcmSound PrepareForOutput(const WavFormat& format, QByteArrayView file, int silenceMs) {
  PcmSound pcm;
  pcm.format = PcmFormat(format.sampleRate, format.channels, outputSample(format.sample));

  const QByteArrayView data = file.sliced(format.dataOffset, format.dataSize);
  const qint64 frames = format.frameCount();
  const int outFrame = pcm.format.bytesPerFrame();
  // The product is taken in 64 bits before the division; 44100 Hz and 250 ms give 11025 frames.
  const qint64 silenceFrames = qint64{format.sampleRate} * silenceMs / 1000;
  const qsizetype soundBytes = static_cast<qsizetype>(frames * outFrame);
  // Silence of unsigned 8-bit samples is their midpoint; of all others, zero.
  const char silence = format.sample == SampleFormat::U8 ? '\x80' : '\0';
  // The whole buffer starts as silence, so copying the sound over its front leaves the tail
  // silent.
  pcm.samples = QByteArray(static_cast<qsizetype>((frames + silenceFrames) * outFrame), silence);
  char* out = pcm.samples.data();

  if (format.sample == SampleFormat::S24) {
    // The 24 bits go into the top of each 32-bit sample, which keeps their loudness.
    const qsizetype count = data.size() / 3;
    for (qsizetype i = 0; i < count; ++i) {
      const auto* s = reinterpret_cast<const uchar*>(data.data() + 3 * i);
      // Shifting by value works on either byte order: bytes 56 34 12 give 0x12345600, and the sign
      // bit lands on top.
      const quint32 v = (quint32{s[0]} << 8) | (quint32{s[1]} << 16) | (quint32{s[2]} << 24);
      qToUnaligned(v, out + 4 * i);
    }
  } else {
    copySamples(data.data(), out, soundBytes, format.bytesPerSample());
  }
  return pcm;
}

}  // namespace lullet
