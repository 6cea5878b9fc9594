#pragma once

#include <QString>

namespace lullet {

// A folder and a file name joined into a path: one "/" between them, none added when the folder
// already ends with one (the root folder "/").
inline QString JoinFolderFile(const QString& folder, const QString& fileName) {
  return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

}  // namespace lullet
