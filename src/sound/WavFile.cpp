#include "sound/WavFile.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace lullet {

namespace {

constexpr quint16 kTagPcm = 0x0001;
constexpr quint16 kTagFloat = 0x0003;
constexpr quint16 kTagExtensible = 0xFFFE;

// The tail of an extensible format's sub-format GUID after its leading 16-bit format tag.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

quint16 u16(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint16>(b.data() + at); }
quint32 u32(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint32>(b.data() + at); }

bool hasId(QByteArrayView b, qsizetype at, const char* id) {
  return std::memcmp(b.data() + at, id, 4) == 0;
}

WavCheck problem(SoundProblem p, const QString& detail = QString()) {
  WavCheck check;
  check.problem = p;
  check.detail = detail;
  return check;
}

QString encodingName(quint16 tag) {
  switch (tag) {
    case 0x0002:
      return QStringLiteral("Microsoft ADPCM");
    case 0x0006:
      return QStringLiteral("A-law");
    case 0x0007:
      return QStringLiteral("mu-law");
    case 0x0011:
      return QStringLiteral("IMA ADPCM");
    case 0x0031:
      return QStringLiteral("GSM 6.10");
    case 0x0055:
      return QStringLiteral("MP3");
    default:
      return QStringLiteral("format code 0x%1").arg(tag, 4, 16, QLatin1Char('0'));
  }
}

// Reads a "fmt " chunk body of `size` bytes at `at`; a problem when it is not one we play.
WavCheck readFmt(QByteArrayView b, qsizetype at, qsizetype size) {
  WavCheck check;
  WavFormat& format = check.format;
  if (size < 16) return problem(SoundProblem::Damaged);
  quint16 tag = u16(b, at);
  const int channels = u16(b, at + 2);
  const qint64 rate = u32(b, at + 4);
  const int blockAlign = u16(b, at + 12);
  const int bits = u16(b, at + 14);

  if (tag == kTagExtensible) {
    // cbSize, valid bits, channel mask, then the sub-format GUID.
    if (size < 40 || u16(b, at + 16) < 22) return problem(SoundProblem::Damaged);
    if (std::memcmp(b.data() + at + 26, kGuidTail, sizeof kGuidTail) != 0) {
      return problem(SoundProblem::Unsupported, QStringLiteral("an unknown extensible format"));
    }
    tag = u16(b, at + 24);
  }

  if (tag == kTagPcm) {
    switch (bits) {
      case 8:
        format.sample = SampleFormat::U8;
        break;
      case 16:
        format.sample = SampleFormat::S16;
        break;
      case 24:
        format.sample = SampleFormat::S24;
        break;
      case 32:
        format.sample = SampleFormat::S32;
        break;
      default:
        return problem(SoundProblem::Unsupported, QStringLiteral("%1-bit samples").arg(bits));
    }
  } else if (tag == kTagFloat) {
    if (bits != 32) {
      return problem(SoundProblem::Unsupported,
                     QStringLiteral("%1-bit floating-point samples").arg(bits));
    }
    format.sample = SampleFormat::F32;
  } else {
    return problem(SoundProblem::Unsupported, encodingName(tag));
  }

  if (channels == 0 || rate == 0) return problem(SoundProblem::Damaged);
  if (channels > 8) {
    return problem(SoundProblem::Unsupported, QStringLiteral("%1 channels").arg(channels));
  }
  if (rate < 8000 || rate > 192000) {
    return problem(SoundProblem::Unsupported, QStringLiteral("%1 Hz").arg(rate));
  }
  format.channels = channels;
  format.sampleRate = static_cast<int>(rate);
  // The frame size is what the samples are cut by, so it has to agree with the encoding.
  if (blockAlign != format.bytesPerFrame()) return problem(SoundProblem::Damaged);
  return check;
}

}  // namespace

int WavFormat::bytesPerSample() const {
  switch (sample) {
    case SampleFormat::U8:
      return 1;
    case SampleFormat::S16:
      return 2;
    case SampleFormat::S24:
      return 3;
    case SampleFormat::S32:
    case SampleFormat::F32:
      return 4;
  }
  return 0;
}

WavCheck CheckWav(QByteArrayView file) {
  const qsizetype size = file.size();
  if (size == 0) return problem(SoundProblem::Empty);
  if (size < 12) {
    const bool riffStart = QByteArrayView("RIFF").first(std::min<qsizetype>(size, 4)) ==
                           file.first(std::min<qsizetype>(size, 4));
    return problem(riffStart ? SoundProblem::Damaged : SoundProblem::NotWav);
  }
  if (!hasId(file, 0, "RIFF") || !hasId(file, 8, "WAVE")) return problem(SoundProblem::NotWav);

  WavCheck result;
  bool haveFmt = false;
  bool haveData = false;
  qsizetype dataOffset = 0;
  qint64 dataSize = 0;
  // Every step moves on by at least the 8 bytes of a chunk header, so the walk ends.
  qint64 at = 12;
  while (at + 8 <= size && !(haveFmt && haveData)) {
    const qint64 body = at + 8;
    const qint64 chunkSize = u32(file, at + 4);
    const bool fits = body + chunkSize <= size;
    if (hasId(file, at, "fmt ") && !haveFmt) {
      if (!fits) return problem(SoundProblem::Damaged);
      result = readFmt(file, body, chunkSize);
      if (!result.ok()) return result;
      haveFmt = true;
    } else if (hasId(file, at, "data") && !haveData) {
      if (!fits) return problem(SoundProblem::Damaged);
      dataOffset = body;
      dataSize = chunkSize;
      haveData = true;
    } else if (!fits) {
      // A chunk we skip runs past the end before the sound was found.
      return problem(SoundProblem::Damaged);
    }
    // Chunks start on even offsets: an odd-sized chunk is followed by a pad byte.
    at = body + chunkSize + (chunkSize & 1);
  }
  if (!haveFmt || !haveData) return problem(SoundProblem::Damaged);

  result.format.dataOffset = dataOffset;
  const int frame = result.format.bytesPerFrame();
  result.format.dataSize = static_cast<qsizetype>(dataSize - dataSize % frame);
  return result;
}

}  // namespace lullet
