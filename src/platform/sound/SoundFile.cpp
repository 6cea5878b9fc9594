/*
 * Reads a whole sound file into memory within a size limit and has CheckWav judge it; each failure
 * comes back as a problem in the result, with no bytes.
 */
#include "platform/sound/SoundFile.h"

#include <QFile>
#include <QFileInfo>

namespace lullet {

namespace {

SoundFile failed(SoundProblem p) {
  SoundFile file;
  file.check.problem = p;
  return file;
}

}  // namespace

SoundFile ReadSoundFile(const QString& path, qint64 maxBytes) {
  const QFileInfo info(path);
  if (!info.exists()) return failed(SoundProblem::Missing);
  if (info.isDir()) return failed(SoundProblem::Folder);
  // Pipes and devices exist but are no regular files; opening one could block.
  if (!info.isFile()) return failed(SoundProblem::Unreadable);
  if (info.size() > maxBytes) return failed(SoundProblem::TooLarge);

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failed(SoundProblem::Unreadable);
  // One byte over the limit tells a file that grew since it was looked at.
  SoundFile sound;
  sound.bytes = file.read(maxBytes + 1);
  if (file.error() != QFileDevice::NoError) return failed(SoundProblem::Unreadable);
  if (sound.bytes.size() > maxBytes) return failed(SoundProblem::TooLarge);
  sound.check = CheckWav(sound.bytes);
  // Rejected content is dropped, while the check still tells why.
  if (!sound.check.ok()) sound.bytes.clear();
  return sound;
}

}  // namespace lullet
