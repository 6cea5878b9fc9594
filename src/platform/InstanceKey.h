#pragma once

#include <QString>
#include <QStringList>

namespace lullet {

// Where the programs started from one folder meet: the lock that only one of them holds, and the
// local socket on which that one listens. Two different folders get different ones.
struct InstanceKey {
  // The lock file's places, best first: the program's folder, so that every user of a shared
  // folder finds the same lock, then a place of the user's own for a folder that can't be written.
  QStringList lockFiles;
  // The socket's path: in the user's runtime folder, or, without one or when that path is too
  // long for a Unix socket, in the temporary folder under a name that carries the user.
  QString socketName;
};

// `runtimeDir` is XDG_RUNTIME_DIR (empty when unset), `tempDir` the temporary folder and `userId`
// the user's id, which keeps the names in a shared temporary folder apart.
InstanceKey instanceKeyFor(const QString& appFolder, const QString& runtimeDir,
                           const QString& tempDir, uint userId);

// The key of this process's environment.
InstanceKey instanceKeyFor(const QString& appFolder);

}  // namespace lullet
