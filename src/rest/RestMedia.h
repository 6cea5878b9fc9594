#pragma once

#include "platform/FormSlot.h"
#include "rest/RestMediaSource.h"
#include "rest/RestState.h"

#include <QString>

namespace lullet {

class MediaCommands;
class RandomSource;
class Saver;

// Chooses the picture and the sound of a rest or a preview, starts the sound and shows the rest
// screen. An empty list or a picture that can't be loaded never stops a rest: the rest screen
// shows plain and the rest is silent.
class RestMedia {
 public:
  struct Services {
    RestState state;
    FormSlot<Saver>& restScreen;
    RandomSource& random;
    MediaCommands& media;
    RestMediaSource& lists;
    QString appFolder;
  };

  explicit RestMedia(Services services) : s_(std::move(services)) {}

  void ShowRestScreen();
  void PickRandomMedia();
  void ImageList_Click();

 private:
  void selectFirstWhenNone(RestMediaSource::List list);
  void playSelectedSound();

  Services s_;
};

// The path for the play command: the full path in double quotes, its quotes and backslashes
// escaped, so that blanks, long names and any other character name the file as it is. Left in
// RestMediaState::ShortSoundPath.
void ShortenPath(RestMediaState& state, const QString& path);
// Sends the play command for a path made by ShortenPath.
void PlaySound(MediaCommands& media, const QString& path);

}  // namespace lullet
