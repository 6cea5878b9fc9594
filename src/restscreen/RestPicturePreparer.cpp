#include "restscreen/RestPicturePreparer.h"

#include "platform/RuntimeError.h"
#include "restscreen/RestScreenSource.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <system_error>

namespace lullet {

namespace {

Picture prepareOnThread(const RestPictureKey& key) {
  Picture picture;
  try {
    picture = Picture::LoadPicture(key.path);
  } catch (const RuntimeError&) {
    return Picture();  // the rest screen finds out for itself, and says so
  }
  picture.decodeAhead(CentredRegionOnScreens(picture.pixelSize(), key.screens));
  return picture;
}

}  // namespace

RestPicturePreparer::~RestPicturePreparer() = default;  // waits for a decode under way

void RestPicturePreparer::prepare() {
  const RestPictureKey key = services_.currentKey();
  if (!CanPrepareAhead(services_.randomChoice && services_.randomChoice(), key)) {
    drop();
    return;
  }
  if (pending_.valid() && key == key_) return;
  drop();
  // QImage may be made on any thread; the picture is handed over through the future.
  try {
    pending_ = std::async(std::launch::async, [key] { return prepareOnThread(key); });
  } catch (const std::system_error&) {
    return;  // no thread to spare: the rest decodes its picture itself
  }
  key_ = key;
}

std::optional<Picture> RestPicturePreparer::take(const Picture& loaded) {
  if (!pending_.valid()) return std::nullopt;
  const bool good = PreparedStillGood(key_, services_.currentKey()) && !loaded.isEmpty() &&
                    loaded.path() == key_.path;
  // Started a minute ago, it is done by now; should it not be, waiting is no slower than
  // decoding it here.
  Picture prepared = pending_.get();
  key_ = RestPictureKey();
  if (!good || prepared.isEmpty()) return std::nullopt;
  return prepared;
}

void RestPicturePreparer::drop() {
  if (pending_.valid()) pending_.get();
  pending_ = std::future<Picture>();
  key_ = RestPictureKey();
}

RestPictureKey CurrentRestPictureKey(RestScreenSource& source, const QString& selectedPath) {
  RestPictureKey key;
  key.path = selectedPath.isEmpty() ? QString() : QFileInfo(selectedPath).absoluteFilePath();
  if (!key.path.isEmpty()) {
    const QFileInfo info(key.path);
    key.fileSize = info.exists() ? info.size() : -1;
    key.modified = info.lastModified();
  }
  key.centerImage = source.centerImage();
  key.wallpaperImage = source.wallpaperImage();
  QList<QScreen*> screens = QGuiApplication::screens();
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    screens.removeAll(primary);
    screens.prepend(primary);
  }
  for (const QScreen* screen : screens) {
    key.screens.append(ScreenShape{screen->geometry().size(), screen->devicePixelRatio()});
  }
  return key;
}

}  // namespace lullet
