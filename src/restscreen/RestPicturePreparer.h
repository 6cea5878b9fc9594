#pragma once

#include "platform/Picture.h"
#include "restscreen/RestPicturePlan.h"

#include <functional>
#include <future>
#include <optional>

namespace lullet {

class RestScreenSource;

// Prepares the next rest's picture ahead of the rest, on a thread of its own: loads the selected
// file and decodes the region of it that the rest screen and its covers show. At the rest the rest
// screen takes it in place of the picture it loaded, when it is the same file and nothing it was
// prepared for has changed since; otherwise the picture is decoded when painted, as without
// preparation. Holds the prepared pixels only until then.
class RestPicturePreparer {
 public:
  struct Services {
    // How things stand now (see CurrentRestPictureKey).
    std::function<RestPictureKey()> currentKey;
    // Whether the rest's picture is chosen at random.
    std::function<bool()> randomChoice;
  };

  explicit RestPicturePreparer(Services services) : services_(std::move(services)) {}
  ~RestPicturePreparer();
  RestPicturePreparer(const RestPicturePreparer&) = delete;
  RestPicturePreparer& operator=(const RestPicturePreparer&) = delete;

  // Starts preparing the picture the next rest shows, unless that can't be known now or it is
  // already being prepared.
  void prepare();
  // The prepared picture to show instead of `loaded`, when it is one; empty otherwise. Either way
  // the preparation is used up.
  std::optional<Picture> take(const Picture& loaded);
  // Lets go of the preparation.
  void drop();

  bool preparing() const { return pending_.valid(); }

 private:
  Services services_;
  RestPictureKey key_;
  std::future<Picture> pending_;
};

// The key for the picture selected in `source`, the picture options and the screens as they are.
RestPictureKey CurrentRestPictureKey(RestScreenSource& source, const QString& selectedPath);

}  // namespace lullet
