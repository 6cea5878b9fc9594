#pragma once

#include "base/Numbers.h"

#include <QString>

namespace lullet {

// What the rest screen reads from the settings window: the image list's folder and selected
// file, and the picture options.
class RestScreenSource {
 public:
  virtual ~RestScreenSource() = default;
  virtual QString imageFolder() = 0;
  virtual QString imageFileName() = 0;
  virtual Int16 centerImage() = 0;     // "Center Image": -1 or 0
  virtual Int16 wallpaperImage() = 0;  // "Wallpaper Image": -1 or 0
};

}  // namespace lullet
