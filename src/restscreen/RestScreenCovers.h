#pragma once

#include "picture/Picture.h"
#include "restscreen/CoverPlan.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QScreen;

namespace lullet {

class RestScreenCover;
class ScreenEvents;

// What the rest screen shows, for its extra windows on the other monitors to show the same.
struct CoverLook {
  Picture picture;  // the centred picture, shared with the rest screen (decoded once)
  QSize imageSize;  // the centred picture's size on the rest screen, in pixels
  bool imageShown = false;
  bool tiled = false;  // "Wallpaper Image": tiles instead of a centred picture
  QString noPictureText;
};

// The extra rest windows: one on every monitor besides the primary one, kept so while the
// screens change (added, removed, moved, resized, another made primary). They exist exactly as
// long as this object, which the rest screen holds while it is shown. A screen's id is its
// QScreen's (QtScreenEvents::idOf): that is where a cover is put.
class RestScreenCovers : public QObject {
  Q_OBJECT

 public:
  struct Services {
    std::function<CoverLook()> look;
    // A cover was closed (close box, Alt+F4, the window manager): that closes the rest screen.
    std::function<void()> closeRequested;
    // Whether a cover whose window another client destroyed just comes back (a protected rest)
    // rather than counting as closed.
    std::function<bool()> comesBackWhenLost;
    // The primary screen is another one or has another place or size: cover it again.
    std::function<void()> primaryMoved;
    // While true (a protected rest) the covers are kept above everything, full screen.
    std::function<bool()> holding;
  };

  // Follows the window system's screens.
  explicit RestScreenCovers(Services services);
  // Follows `screens` instead.
  RestScreenCovers(Services services, std::unique_ptr<ScreenEvents> screens);
  ~RestScreenCovers() override;
  RestScreenCovers(const RestScreenCovers&) = delete;
  RestScreenCovers& operator=(const RestScreenCovers&) = delete;

  // Brings the covers in line with the screens as they are now. Runs by itself shortly after
  // every change of the screens.
  void refresh();
  // The rest screen's picture or options changed: the covers show the new one.
  void lookChanged();
  // The rest may have become protected or stopped being so.
  void refreshKeepers();

  const std::vector<RestScreenCover*>& covers() const { return covers_; }

  // For the covers.
  CoverLook look() const { return services_.look(); }
  // The tile for the wallpaper, decoded once for all covers.
  const QImage& tile();
  void closeRequested();
  bool comesBackWhenLost() const { return services_.comesBackWhenLost(); }
  bool holding() const { return services_.holding && services_.holding(); }

  // The screen a cover of that id goes on; null once it is gone.
  static QScreen* screenOf(std::uintptr_t id);

 private:
  void scheduleRefresh();

  Services services_;
  std::unique_ptr<ScreenEvents> screens_;
  std::vector<RestScreenCover*> covers_;
  ScreenPlace restScreenAt_;
  QImage tile_;
  bool tileDecoded_ = false;
  bool refreshPending_ = false;
};

}  // namespace lullet
