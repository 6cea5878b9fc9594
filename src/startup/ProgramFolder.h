#pragma once

#include <QByteArray>
#include <QString>

namespace lullet {

// The folder the running program's file is in, from /proc/self/exe, whatever its name; empty
// when the kernel does not say. Settings, pictures, sounds and the lock are found there.
QString programFolder();

// The folder of the program file at `exePath`, the bytes the kernel gives. A name the program's
// strings can hold (UTF-8) comes back as it is. Another is reached through a descriptor of the
// folder that stays open for the whole run, "/proc/self/fd/N", so that every file in it can still
// be opened by name; empty when even that fails.
QString programFolderOf(const QByteArray& exePath);

}  // namespace lullet
