#pragma once

#include <QString>

namespace lullet {

// The help's index page as this build was configured (CMake cache variable
// LULLET_HELP_FILE_PATH): empty when the build has no help ("NONE"), the configured path when one
// was given, and otherwise the pages installed beside the program, `appFolder`/help/index.html.
QString HelpFilePath(const QString& appFolder);

// The same rule for a given configured value, so that every setting can be tried.
QString HelpFilePathFor(const QString& configured, const QString& appFolder);

}  // namespace lullet
