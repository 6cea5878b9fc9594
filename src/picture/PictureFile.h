#pragma once

#include "base/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>

class QIODevice;

namespace lullet {

// A picture's file, opened once and read only through that one descriptor: whatever is put at
// its path later (another file, a named pipe that would block every read) is never read. Only a
// regular file opens, and opening never waits. Reads may come from any thread.
class PictureFile {
 public:
  enum class Failure { None, Missing, NotReadable };

  // Which file it is, and its state when opened: two openings of a path give the same identity
  // only when nothing has been put there or written to it in between (a rewrite changes the
  // change time even when the size and modification time are put back).
  struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const Identity&) const = default;
  };

  // Opens `path` (links followed) for reading. Null when it is missing (`failure` Missing) or is
  // not a regular file that can be read (NotReadable: a folder, a pipe, a device...).
  static std::shared_ptr<const PictureFile> open(const QString& path, Failure* failure);

  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  const Identity& identity() const { return identity_; }
  qint64 size() const { return identity_.size; }

  // A device reading the file from its start, opened, with a read position of its own: any
  // number may read at once, and none reads more of the file into memory than asked for.
  std::unique_ptr<QIODevice> reader() const;
  // The whole file; empty when it could not be read or has shrunk since it was opened.
  QByteArray readAll() const;

 private:
  PictureFile(FileDescriptor fd, const Identity& identity)
      : fd_(std::move(fd)), identity_(identity) {}

  FileDescriptor fd_;
  Identity identity_;
};

}  // namespace lullet
