#pragma once

#include "restscreen/RestScreenSource.h"

namespace lullet::test {

// The rest screen's picture as a test sets it: the file chosen in a folder, and the picture
// options.
struct FakeRestPicture : RestScreenSource {
  QString folder;
  QString file;  // none chosen when empty
  Int16 center = kTrue;
  Int16 wallpaper = kFalse;

  QString imageFolder() override { return folder; }
  QString imageFileName() override { return file; }
  Int16 centerImage() override { return center; }
  Int16 wallpaperImage() override { return wallpaper; }
};

}  // namespace lullet::test
