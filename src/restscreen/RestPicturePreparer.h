#pragma once

#include "picture/Picture.h"
#include "restscreen/RestPicturePlan.h"

#include <functional>
#include <memory>
#include <optional>

namespace lullet {

class RestScreenSource;

// Prepares the next rest's picture ahead of the rest, on a thread of its own: loads its
// file and decodes the region of it that the rest screen and its covers show. At the rest the rest
// screen takes it in place of the picture it loaded, when it is the same file and nothing it was
// prepared for has changed since; otherwise the picture is decoded when painted, as without
// preparation. Holds the prepared pixels only until then. Nothing waits on the preparing thread
// for long: a preparation not done in a moment (its file does not answer) is let go of, and the
// rest decodes its picture itself.
class RestPicturePreparer {
 public:
  struct Services {
    // How things stand now (see CurrentRestPictureKey).
    std::function<RestPictureKey()> currentKey;
    // Whether the rest's picture is chosen at random.
    std::function<bool()> randomChoice;
    // Makes the prepared picture, on the preparing thread; unset, it loads the key's file and
    // decodes what the screens show of it (PrepareRestPicture).
    std::function<Picture(const RestPictureKey&)> make = {};
  };

  explicit RestPicturePreparer(Services services) : services_(std::move(services)) {}
  // Gives a preparation under way a moment to end, then leaves it.
  ~RestPicturePreparer();
  RestPicturePreparer(const RestPicturePreparer&) = delete;
  RestPicturePreparer& operator=(const RestPicturePreparer&) = delete;

  // Starts preparing the picture the next rest shows, unless that can't be known now, it is
  // already being prepared, or an earlier preparation let go of has not ended yet (one stuck
  // thread at most).
  void prepare();
  // The prepared picture to show instead of `loaded`, when it is one: read from the same file in
  // the same state, and ready within a moment. Empty otherwise. Either way the preparation is used
  // up.
  std::optional<Picture> take(const Picture& loaded);
  // Lets go of the preparation, without waiting for it.
  void drop();

  bool preparing() const { return job_ != nullptr; }

 private:
  struct Job;

  Services services_;
  RestPictureKey key_;
  std::shared_ptr<Job> job_;
  // The last preparation let go of before it ended, while it runs on.
  std::shared_ptr<Job> abandoned_;
};

// Loads the picture `key` names and decodes the region of it the screens show; the empty picture
// when it can't be loaded.
Picture PrepareRestPicture(const RestPictureKey& key);

// The key for the picture at `picturePath` (the one the next rest will show), the picture options
// in `source` and the screens as they are.
RestPictureKey CurrentRestPictureKey(RestScreenSource& source, const QString& picturePath);

}  // namespace lullet
