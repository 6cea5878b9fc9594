#pragma once

#include "desktop/GnomeShellOverview.h"
#include "picture/Picture.h"
#include "platform/Form.h"
#include "platform/Units.h"
#include "restscreen/OverviewKeeper.h"
#include "restscreen/RestScreenState.h"
#include "restscreen/RestWindowKeeper.h"

#include <functional>
#include <memory>
#include <optional>

namespace lullet {

class Dialogs;
class ErrorReporter;
class ImageControl;
class RestPictureChoice;
class RestScreenCovers;
class RestScreenSource;

// The hidden holder the tiling loads each tile into; empty between repaints.
struct PictureBox {
  lullet::Picture Picture;
  int ScaleMode = 1;  // 1 twips, 3 pixels
};

// The rest screen, `Saver`: covers the screen during a rest or a preview with the picture the
// rest's media chose, centred or tiled as the settings window says, and refuses to close during a
// protected rest. While shown it covers the primary monitor, and extra windows cover the other
// monitors.
class Saver : public Form {
  Q_OBJECT

 public:
  struct Services {
    RestScreenState state;
    Dialogs& dialogs;
    ErrorReporter& errors;
    RestScreenSource& source;
    RestPictureChoice& picture;
  };

  Saver(Services services, const Units& units);
  ~Saver() override;

  ImageControl* Image1 = nullptr;
  PictureBox Picture1;
  int ScaleMode = 1;

  // The line shown instead of a picture, empty while a picture shows.
  QString noPictureText() const { return noPictureText_; }

  void Form_Load() override;
  void Form_Paint(QPainter& painter, const QRect& exposed);
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;
  void queryUnloadOverruled() override;
  bool comesBackWhenWindowLost() const override;
  void aboutToShow() override;

  // Puts the picture in `path` into Image1, stretched into the box computed at load, and tiles
  // the screen with it when tiled; a picture that can't be loaded leaves the screen plain with a
  // line naming the folder.
  void showPicture(const QString& path);

  // Asked as the rest screen is about to show for a picture prepared ahead to show in place of
  // the one loaded (see RestPicturePreparer::take).
  void setPreparedPicture(
      std::function<std::optional<lullet::Picture>(const lullet::Picture&)> take) {
    takePrepared_ = std::move(take);
  }

  // The extra windows on the other monitors; null while the rest screen is not shown.
  RestScreenCovers* covers() const { return covers_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void coverScreen();
  // The centred picture shows with "Center Image" and not with "Wallpaper Image", whose tiles
  // the painting draws.
  void showChosenLook();
  void primaryMoved();
  void noPicture();

  Services services_;
  Units units_;
  QString noPictureText_;
  // The picture shown; tiling reads it again at every paint.
  QString picturePath_;
  // Keeps a protected rest covering the screen, and the desktop's overview from putting it aside.
  RestWindowKeeper keeper_;
  GnomeShellOverview overview_;
  OverviewKeeper overviewKeeper_;
  std::unique_ptr<RestScreenCovers> covers_;
  std::function<std::optional<lullet::Picture>(const lullet::Picture&)> takePrepared_;
};

}  // namespace lullet
