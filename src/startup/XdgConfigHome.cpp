/*
 * Picks the settings folder; an unset, empty or relative XDG_CONFIG_HOME fails the same
 * absolute-path test.
 */
#include "startup/XdgConfigHome.h"

#include <QDir>

namespace lullet {

QString xdgConfigHome() {
  const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (QDir::isAbsolutePath(configured)) return QDir::cleanPath(configured);
  return QDir::homePath() + QStringLiteral("/.config");
}

}  // namespace lullet
