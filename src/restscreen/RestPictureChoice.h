#pragma once

#include <QString>

namespace lullet {

// The picture the rest's media chose for the rest or preview under way. The rest screen starts
// with it when it loads; each later choice is handed to it (Saver::showPicture).
class RestPictureChoice {
 public:
  virtual ~RestPictureChoice() = default;
  // The chosen picture's full path; empty when there is none to choose.
  virtual QString chosenPicturePath() = 0;
  // The folder the pictures are chosen from, named on a rest screen that has none to show.
  virtual QString pictureFolder() = 0;
};

}  // namespace lullet
