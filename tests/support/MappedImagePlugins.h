#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

namespace lullet::test {

// The image format plugins mapped into this process: once loaded, a plugin stays mapped for good.
inline QStringList mappedImagePlugins() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no /proc/self/maps)")};
  QStringList found;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    if (line.contains("/imageformats/")) found.append(QString::fromLocal8Bit(line));
  }
  return found;
}

}  // namespace lullet::test
