#pragma once

#include <QString>
#include <QStringList>

struct stat;

namespace lullet {

// Where the programs started from one folder meet: the lock that only one of them holds, and the
// local socket on which that one listens. Two different folders get different ones.
struct InstanceKey {
  // The lock file's places, best first: the program's folder, so that every user of a shared
  // folder finds the same lock, then places of the user's own for a folder that can't be written.
  QStringList lockFiles;
  // The socket's path: in the user's runtime folder, or, without one or when that path is too
  // long for a Unix socket, in the user's private folder; empty when there is neither.
  QString socketName;
};

// `runtimeDir` is XDG_RUNTIME_DIR (empty when unset) and `privateDir` a folder of the user's that
// no other user can write (privateFolderIn; empty when there is none).
InstanceKey instanceKeyFor(const QString& appFolder, const QString& runtimeDir,
                           const QString& privateDir);

// The key of this process's environment, its private folder in the temporary folder.
InstanceKey instanceKeyFor(const QString& appFolder);

// Whether what lstat says of a folder makes it the private folder of `userId`: a folder, not a
// link, owned by that user, and closed to everyone else.
bool isPrivateFolder(const struct stat& info, uint userId);

// "lullet-UID" in `tempDir`, made for the user alone when missing. In a temporary folder that
// every user shares, another may have put something of that name there first: anything but a
// folder of the user's that no other can write is not used, and the result is empty. A folder of
// the user's that others may only read is narrowed to the user alone.
QString privateFolderIn(const QString& tempDir, uint userId);

}  // namespace lullet
