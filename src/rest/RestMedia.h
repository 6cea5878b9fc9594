#pragma once

#include "platform/FormSlot.h"
#include "rest/RestMediaSource.h"
#include "rest/RestState.h"
#include "restscreen/RestPictureChoice.h"

#include <QString>

namespace lullet {

class MediaCommands;
class RandomSource;
class Saver;

// Chooses the picture and the sound of a rest or a preview, starts the sound and shows the rest
// screen. The chosen picture's path is made here, once a choice, and handed to the rest screen.
// An empty list or a picture that can't be loaded never stops a rest: the rest screen shows plain
// and the rest is silent.
class RestMedia final : public RestPictureChoice {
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
  // The user clicked an entry of the picture list: the rest screen, loaded hidden when it is not
  // loaded, shows that picture.
  void ImageList_Click();

  // The picture the next rest shows unless it is drawn at random: the selected one, or the first
  // when none is selected, as ShowRestScreen selects it; empty when the list is empty.
  QString nextPicturePath();
  // A rest is coming: the sound output made ready when the rest will have a sound.
  void prepareSound();

  QString chosenPicturePath() override { return picturePath_; }
  QString pictureFolder() override { return s_.appFolder; }

 private:
  QString pathOf(const QString& fileName) const;
  void selectFirstWhenNone(RestMediaSource::List list);
  // Selects an entry without taking the list's Click for the user's: the choice under way shows
  // its picture once it is made.
  void select(RestMediaSource::List list, int index);
  // Hands `path` to the rest screen, and loads the screen, hidden, with it when it is not loaded.
  void showPicture(const QString& path);
  void showSelectedPicture();
  void playSelectedSound();

  Services s_;
  bool choosing_ = false;
  QString picturePath_;
};

// The path for the play command: the full path in double quotes, its quotes and backslashes
// escaped, so that blanks, long names and any other character name the file as it is. Left in
// RestMediaState::ShortSoundPath.
void ShortenPath(RestMediaState& state, const QString& path);
// Sends the play command for a path made by ShortenPath.
void PlaySound(MediaCommands& media, const QString& path);

}  // namespace lullet
