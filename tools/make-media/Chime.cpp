#include "Chime.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace media {

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 3.2;
constexpr double kAttack = 0.012;  // a struck bell, but no click
constexpr double kFade = 0.6;      // the tail is faded out, so the file ends in true silence
constexpr double kPeak = 0.5;      // -6 dBFS

struct Partial {
  double hz;
  double level;
  double decay;  // seconds for the partial to fall to 1/e
};

// A fundamental with its fifth and octave above, a little high shimmer, and a slow beat between
// the fundamental and a slightly detuned twin, which makes it sound like metal rather than a tone.
constexpr Partial kPartials[] = {
    {528.0, 1.00, 1.40},  {529.2, 0.35, 1.40},  {792.0, 0.45, 0.90},
    {1056.0, 0.30, 0.70}, {1584.0, 0.10, 0.35}, {2112.0, 0.05, 0.22},
};

void put16(QByteArray& b, quint16 v) {
  char raw[2];
  qToLittleEndian(v, raw);
  b.append(raw, 2);
}

void put32(QByteArray& b, quint32 v) {
  char raw[4];
  qToLittleEndian(v, raw);
  b.append(raw, 4);
}

}  // namespace

QByteArray ChimeWav() {
  const int frames = static_cast<int>(kSeconds * kRate);
  std::vector<double> wave(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.0;
    for (const Partial& p : kPartials) {
      v += p.level * std::exp(-t / p.decay) * std::sin(2.0 * std::numbers::pi * p.hz * t);
    }
    double envelope = 1.0;
    if (t < kAttack) envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttack);
    const double untilEnd = kSeconds - t;
    if (untilEnd < kFade) envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * untilEnd / kFade);
    wave[static_cast<size_t>(i)] = v * envelope;
  }
  wave.back() = 0.0;

  double peak = 0.0;
  for (double v : wave) peak = std::max(peak, std::abs(v));
  const double gain = kPeak / peak * 32767.0;

  QByteArray data;
  data.reserve(frames * 2);
  for (double v : wave) {
    const long s = std::lround(v * gain);
    put16(data, static_cast<quint16>(static_cast<qint16>(std::clamp(s, -32768L, 32767L))));
  }

  QByteArray wav("RIFF");
  put32(wav, static_cast<quint32>(36 + data.size()));
  wav.append("WAVEfmt ");
  put32(wav, 16);
  put16(wav, 1);  // PCM
  put16(wav, 1);  // mono
  put32(wav, kRate);
  put32(wav, kRate * 2);
  put16(wav, 2);
  put16(wav, 16);
  wav.append("data");
  put32(wav, static_cast<quint32>(data.size()));
  wav.append(data);
  return wav;
}

}  // namespace media
