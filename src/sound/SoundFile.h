#pragma once

#include "sound/WavFile.h"

#include <QByteArray>
#include <QString>

namespace lullet {

// Rest sounds are short; a bigger file is refused rather than read into memory.
inline constexpr qint64 kMaxSoundFileBytes = qint64{64} * 1024 * 1024;

// A sound file read whole and checked: the outcome, and the bytes when it is playable.
struct SoundFile {
  WavCheck check;
  QByteArray bytes;
};

// Reads and checks the WAV file at `path`. Only regular files are read: the file is opened without
// waiting and checked through its descriptor, so a pipe or a device cannot block or flood us; at
// most `maxBytes` are read.
SoundFile ReadSoundFile(const QString& path, qint64 maxBytes = kMaxSoundFileBytes);

}  // namespace lullet
