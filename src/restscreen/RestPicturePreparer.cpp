#include "restscreen/RestPicturePreparer.h"

#include "base/RuntimeError.h"
#include "restscreen/RestScreenSource.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace lullet {

namespace {

// How long the rest waits for a preparation still under way. Started a minute ahead, it is done
// by then unless its file holds it up; one just started is no slower to finish than decoding
// the picture at the rest.
constexpr std::chrono::milliseconds kTakeWait(1000);
// How long the program's end waits for a preparation under way.
constexpr std::chrono::milliseconds kEndWait(2000);

}  // namespace

// One preparation, shared by the preparer and its thread: whichever lets go last frees it, so a
// preparation let go of may run on for as long as its file makes it.
struct RestPicturePreparer::Job {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  Picture picture;

  bool waitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    return finished.wait_for(lock, limit, [this] { return done; });
  }
  bool running() {
    const std::lock_guard lock(mutex);
    return !done;
  }
};

Picture PrepareRestPicture(const RestPictureKey& key) {
  Picture picture;
  try {
    picture = Picture::LoadPicture(key.path);
  } catch (const RuntimeError&) {
    return Picture();  // the rest screen finds out for itself, and says so
  }
  picture.decodeAhead(CentredRegionOnScreens(picture.pixelSize(), key.screens));
  return picture;
}

RestPicturePreparer::~RestPicturePreparer() {
  // A decode under way ends in moments; it is not left running as the program ends, unless its
  // file holds it up.
  const auto deadline = std::chrono::steady_clock::now() + kEndWait;
  for (const std::shared_ptr<Job>& job : {job_, abandoned_}) {
    if (job == nullptr) continue;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    job->waitFor(std::max(left, std::chrono::milliseconds(0)));
  }
}

void RestPicturePreparer::prepare() {
  const RestPictureKey key = services_.currentKey();
  if (!CanPrepareAhead(services_.randomChoice && services_.randomChoice(), key)) {
    drop();
    return;
  }
  if (job_ != nullptr && key == key_) return;
  drop();
  if (abandoned_ != nullptr) {
    if (abandoned_->running()) return;  // the rest decodes its picture itself
    abandoned_.reset();
  }
  auto job = std::make_shared<Job>();
  auto make = services_.make ? services_.make : PrepareRestPicture;
  // QImage may be made on any thread; the picture is handed over through the job.
  try {
    std::thread([job, key, make] {
      Picture picture = make(key);
      const std::lock_guard lock(job->mutex);
      job->picture = picture;
      job->done = true;
      job->finished.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return;  // no thread to spare: the rest decodes its picture itself
  }
  job_ = std::move(job);
  key_ = key;
}

std::optional<Picture> RestPicturePreparer::take(const Picture& loaded) {
  if (job_ == nullptr) return std::nullopt;
  const bool good = PreparedStillGood(key_, services_.currentKey()) && !loaded.isEmpty() &&
                    loaded.path() == key_.path;
  const std::shared_ptr<Job> job = job_;
  drop();
  if (!good || !job->waitFor(kTakeWait)) return std::nullopt;
  Picture prepared = job->picture;
  // The same file as the rest loaded, unchanged: the size and modification time alone can be
  // kept by a new file or by new content.
  if (prepared.isEmpty() || !prepared.sameFileAs(loaded)) return std::nullopt;
  return prepared;
}

void RestPicturePreparer::drop() {
  if (job_ != nullptr && job_->running()) abandoned_ = job_;
  job_.reset();
  key_ = RestPictureKey();
}

RestPictureKey CurrentRestPictureKey(RestScreenSource& source, const QString& picturePath) {
  RestPictureKey key;
  key.path = picturePath.isEmpty() ? QString() : QFileInfo(picturePath).absoluteFilePath();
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
