#pragma once

#include "base/Paths.h"
#include "restscreen/RestPictureChoice.h"
#include "restscreen/RestScreenSource.h"

namespace lullet::test {

// The rest screen's picture as a test sets it: the file chosen in a folder, and the picture
// options. One object serves as both the rest screen's choice and its source.
struct FakeRestPicture : RestPictureChoice, RestScreenSource {
  QString folder;
  QString file;  // none chosen when empty
  Int16 center = kTrue;
  Int16 wallpaper = kFalse;

  QString chosenPicturePath() override {
    return file.isEmpty() ? QString() : JoinFolderFile(folder, file);
  }
  QString pictureFolder() override { return folder; }
  Int16 centerImage() override { return center; }
  Int16 wallpaperImage() override { return wallpaper; }
};

}  // namespace lullet::test
