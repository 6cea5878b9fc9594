#include "mainwindow/HelpFilePath.h"

#include "base/Paths.h"

// Set by the build from the cache variable of the same name.
#ifndef LULLET_HELP_FILE_PATH
#define LULLET_HELP_FILE_PATH ""
#endif

namespace lullet {

QString HelpFilePathFor(const QString& configured, const QString& appFolder) {
  if (configured == QLatin1String("NONE")) return QString();
  if (!configured.isEmpty()) return configured;
  return JoinFolderFile(JoinFolderFile(appFolder, QStringLiteral("help")),
                        QStringLiteral("index.html"));
}

QString HelpFilePath(const QString& appFolder) {
  return HelpFilePathFor(QString::fromUtf8(LULLET_HELP_FILE_PATH), appFolder);
}

}  // namespace lullet
