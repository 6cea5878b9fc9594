#pragma once

#include <QByteArray>
#include <QtEndian>

namespace lullet::test {

inline void putU16(QByteArray& b, quint16 v) {
  char raw[2];
  qToLittleEndian(v, raw);
  b.append(raw, 2);
}

inline void putU32(QByteArray& b, quint32 v) {
  char raw[4];
  qToLittleEndian(v, raw);
  b.append(raw, 4);
}

// The fields of a WAV file's "fmt " chunk; blockAlign 0 means the one that fits the rest.
struct WavFields {
  quint16 tag = 1;
  quint16 channels = 1;
  quint32 rate = 44100;
  quint16 bits = 16;
  quint16 blockAlign = 0;
};

inline QByteArray fmtChunk(const WavFields& s) {
  const quint16 align = s.blockAlign != 0 ? s.blockAlign : quint16(s.channels * s.bits / 8);
  QByteArray b("fmt ");
  putU32(b, 16);
  putU16(b, s.tag);
  putU16(b, s.channels);
  putU32(b, s.rate);
  putU32(b, s.rate * align);
  putU16(b, align);
  putU16(b, s.bits);
  return b;
}

inline QByteArray chunk(const char* id, const QByteArray& body) {
  QByteArray b(id, 4);
  putU32(b, quint32(body.size()));
  b.append(body);
  if (body.size() % 2 != 0) b.append('\0');
  return b;
}

// A RIFF WAVE file of the given chunks, with a correct RIFF size.
inline QByteArray riffWave(const QByteArray& chunks) {
  QByteArray b("RIFF");
  putU32(b, quint32(4 + chunks.size()));
  b.append("WAVE");
  b.append(chunks);
  return b;
}

// A whole WAV file: the format, then the samples.
inline QByteArray wavFile(const WavFields& s, const QByteArray& samples) {
  return riffWave(fmtChunk(s) + chunk("data", samples));
}

}  // namespace lullet::test
