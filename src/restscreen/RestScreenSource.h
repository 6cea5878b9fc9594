#pragma once

#include "base/Numbers.h"

namespace lullet {

// The picture options the rest screen reads from the settings window: centred or tiled.
class RestScreenSource {
 public:
  virtual ~RestScreenSource() = default;
  virtual Int16 centerImage() = 0;     // "Center Image": -1 or 0
  virtual Int16 wallpaperImage() = 0;  // "Wallpaper Image": -1 or 0
};

}  // namespace lullet
