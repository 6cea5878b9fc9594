#pragma once

#include "platform/FormSlot.h"
#include "restscreen/RestScreenSource.h"

namespace lullet {

class Lullet;

// Reads the rest screen's picture options from the settings window. Once the user has exited
// that window it is gone for good, and the rest screen gets the values a new window starts with.
class MainWindowPictureSource final : public RestScreenSource {
 public:
  explicit MainWindowPictureSource(FormSlot<Lullet>& mainWindow) : mainWindow_(mainWindow) {}

  Int16 centerImage() override;
  Int16 wallpaperImage() override;

 private:
  FormSlot<Lullet>& mainWindow_;
};

}  // namespace lullet
