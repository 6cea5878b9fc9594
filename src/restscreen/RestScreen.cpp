#include "restscreen/RestScreen.h"

#include "base/Dialogs.h"
#include "base/ErrorReporter.h"
#include "base/RuntimeError.h"
#include "desktop/WindowIconHint.h"
#include "picture/ScreenPixels.h"
#include "platform/ImageControl.h"
#include "platform/WindowPixels.h"
#include "restscreen/RestPictureChoice.h"
#include "restscreen/RestScreenCovers.h"
#include "restscreen/RestScreenRules.h"
#include "restscreen/RestScreenSource.h"
#include "restscreen/ScreenCover.h"
#include "restscreen/WallpaperTiling.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace lullet {

namespace {

QRect primaryScreenGeometry() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// A screen reader can't read the line drawn instead of a picture; the window's description says
// it. Set only when it changes, as painting sets it again and again.
void describeForScreenReaders(QWidget& window, const QString& noPictureText) {
  if (window.accessibleDescription() != noPictureText)
    window.setAccessibleDescription(noPictureText);
}

}  // namespace

Saver::Saver(Services services, const Units& units)
    : services_(services),
      units_(units),
      keeper_(*this, [this] { return RestScreenCloseRefused(services_.state); }),
      overviewKeeper_(overview_, [this] { return RestScreenCloseRefused(services_.state); }) {
  setObjectName(QStringLiteral("Saver"));
  setWindowTitle(QStringLiteral("Time for a rest"));
  // A fixed dialog border with the close box only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(units.pixelsX(4680), units.pixelsY(3195));
  Image1 = new ImageControl(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  units.place(*Image1, 120, 120, 6765, 6765);
}

Saver::~Saver() = default;

void Saver::noPicture() {
  QString folder = services_.picture.pictureFolder();
  if (folder.isEmpty()) folder = QStringLiteral("the picture folder");
  noPictureText_ = QStringLiteral("No usable picture was found in %1").arg(folder);
  describeForScreenReaders(*this, noPictureText_);
}

void Saver::showPicture(const QString& path) {
  picturePath_ = path;
  Picture picture;
  try {
    picture = Picture::LoadPicture(path);
  } catch (const RuntimeError&) {
    // A missing or damaged picture still gives a rest screen, with a line saying why it is plain.
  }
  if (picture.isEmpty()) {
    noPicture();
  } else {
    noPictureText_.clear();
    describeForScreenReaders(*this, noPictureText_);
  }
  Image1->setPicture(picture);
  // Screen readers name the picture by its file.
  Image1->setAccessibleName(picture.isEmpty() ? QStringLiteral("Rest picture")
                                              : QFileInfo(path).fileName());
  update();
  if (covers_) covers_->lookChanged();
}

void Saver::Form_Load() {
  showPicture(services_.picture.chosenPicturePath());
  const Picture& picture = Image1->Picture();

  coverScreen();

  // The picture at its natural size in the screen's own pixels, whatever the scale factor.
  const QRect screen = primaryScreenGeometry();
  Image1->setGeometry(
      CentredImageRect(screen.size(), ImageControl::NaturalSizeBox(picture, *Image1)));
  showChosenLook();
}

void Saver::showChosenLook() {
  Image1->setVisible(
      CentredImageVisible(services_.source.centerImage(), services_.source.wallpaperImage()));
}

void Saver::coverScreen() {
  // The outer frame, title bar included, covers the primary screen (on Wayland: full screen).
  QScreen* primary = QGuiApplication::primaryScreen();
  CoverScreen(*this, primary);
  keeper_.placedOn(primary);
}

void Saver::primaryMoved() {
  coverScreen();
  // The picture keeps its size and is centred on the screen as it now is.
  const QRect screen = primaryScreenGeometry();
  Image1->move(screen.width() / 2 - Image1->width() / 2,
               screen.height() / 2 - Image1->height() / 2);
}

void Saver::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  leaveOutWindowIcon(*this);
  FaultInWindowPixels(*this);
  for (int delay : kCoverAgainMs) {
    QTimer::singleShot(delay, this, [this] { coverScreen(); });
  }
  if (!covers_) {
    covers_ = std::make_unique<RestScreenCovers>(RestScreenCovers::Services{
        [this] {
          return CoverLook{Image1->Picture(), Image1->size(), !Image1->isHidden(),
                           services_.source.centerImage() == kFalse, noPictureText_};
        },
        [this] { close(); },  // closing a cover is closing the rest screen
        [this] { return comesBackWhenWindowLost(); }, [this] { primaryMoved(); },
        [this] { return RestScreenCloseRefused(services_.state); }});
  }
  covers_->refresh();
}

void Saver::hideEvent(QHideEvent* event) {
  Form::hideEvent(event);
  // Minimised is still shown; hidden by the program (an unload, a lost window) takes the
  // covers along.
  if (!event->spontaneous()) covers_.reset();
}

void Saver::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  services_.errors.run([&] { Form_Paint(painter, event->rect()); });
}

void Saver::Form_Paint(QPainter& painter, const QRect& exposed) {
  if (services_.source.centerImage() == kFalse) {
    const int savedScaleMode = ScaleMode;
    Picture1.ScaleMode = 3;
    ScaleMode = 3;
    try {
      Picture1.Picture = Picture::LoadPicture(picturePath_);
    } catch (const RuntimeError&) {
      Picture1.Picture = Picture();
    }
    Picture1.ScaleMode = 3;
    if (Picture1.Picture.isEmpty()) {
      noPicture();
    } else {
      noPictureText_.clear();
      describeForScreenReaders(*this, noPictureText_);
      // As much of the picture as the window's device pixels can show.
      const QSize pixels = LogicalSizeCovering(size(), 1.0 / devicePixelRatioF());
      TileWallpaper(painter, size(), Picture1.Picture.pixelsCutTo(pixels), exposed);
    }
    ScaleMode = savedScaleMode;
    Picture1.Picture = Picture();
  }
  if (!noPictureText_.isEmpty()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, noPictureText_);
  }
}

void Saver::Form_QueryUnload(int& Cancel, int /*UnloadMode*/) {
  if (!RestScreenCloseRefused(services_.state)) return;
  services_.dialogs.MsgBox(QStringLiteral("You must wait untill the rest time has elapsed"),
                           box::OkOnly);
  Cancel = -1;
}

void Saver::queryUnloadOverruled() {
  // The rest ended while the guard's box was open: the box goes with the window.
  services_.dialogs.DismissOpenBoxes();
}

bool Saver::comesBackWhenWindowLost() const { return RestScreenComesBack(services_.state); }

void Saver::aboutToShow() {
  // The screen may have been loaded hidden (a click in the image list) before the other picture
  // option was chosen: what it shows follows the option as it is now.
  showChosenLook();
  if (takePrepared_) {
    if (std::optional<Picture> prepared = takePrepared_(Image1->Picture())) {
      // The same file, already decoded for this screen.
      Image1->setPicture(*prepared);
      if (covers_) covers_->lookChanged();
    }
  }
  keeper_.refresh();
  overviewKeeper_.refresh();
  // A held rest screen is covered full screen rather than framed.
  coverScreen();
  if (covers_) covers_->refreshKeepers();
}

void Saver::Form_Unload(int& /*Cancel*/) { services_.state.clock.Resting = kFalse; }

}  // namespace lullet
