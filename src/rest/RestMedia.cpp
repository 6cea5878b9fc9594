#include "rest/RestMedia.h"

#include "base/Paths.h"
#include "base/RandomSource.h"
#include "restscreen/RestScreen.h"
#include "sound/MediaCommands.h"

#include <cmath>

namespace lullet {

namespace {

// k = floor(n * r) for a list of n entries and a draw r in [0, 1).
int randomIndex(int count, float draw) {
  const double k = std::floor(static_cast<double>(static_cast<float>(count)) * draw);
  return static_cast<int>(k);
}

}  // namespace

void ShortenPath(RestMediaState& state, const QString& path) {
  state.ShortSoundPath = QuotedMediaPath(path);
}

void PlaySound(MediaCommands& media, const QString& path) {
  if (path.isEmpty()) return;
  media.mciExecute(QStringLiteral("play ") + path);
}

void RestMedia::playSelectedSound() {
  const QString name = s_.lists.selectedName(RestMediaSource::List::Sounds);
  // A folder without sounds gives a silent rest.
  if (name.isEmpty()) return;
  ShortenPath(s_.state.media, JoinFolderFile(s_.appFolder, name));
  PlaySound(s_.media, s_.state.media.ShortSoundPath);
}

void RestMedia::selectFirstWhenNone(RestMediaSource::List list) {
  if (s_.lists.selectedName(list).isEmpty() && s_.lists.count(list) > 0) s_.lists.select(list, 0);
}

void RestMedia::ShowRestScreen() {
  selectFirstWhenNone(RestMediaSource::List::Sounds);
  selectFirstWhenNone(RestMediaSource::List::Pictures);  // raises ImageList_Click
  if (s_.lists.randomChoice()) {
    PickRandomMedia();
  } else {
    playSelectedSound();
  }
  s_.restScreen.Show();
}

void RestMedia::PickRandomMedia() {
  using List = RestMediaSource::List;
  // Two draws a call, the first for the picture and the second for the sound, also when a list is
  // empty, so the sequence of choices does not depend on what the folder holds.
  const float pictureDraw = s_.random.Rnd();
  const int pictures = s_.lists.count(List::Pictures);
  if (pictures > 0) s_.lists.select(List::Pictures, randomIndex(pictures, pictureDraw));
  Saver& saver = s_.restScreen.get();
  saver.showPicture(saver.selectedPicturePath());

  const float soundDraw = s_.random.Rnd();
  const int sounds = s_.lists.count(List::Sounds);
  if (sounds > 0) {
    s_.lists.select(List::Sounds, randomIndex(sounds, soundDraw));
    playSelectedSound();
  }
}

void RestMedia::ImageList_Click() {
  Saver& saver = s_.restScreen.get();  // loads it, hidden, when it is not loaded
  saver.showPicture(saver.selectedPicturePath());
}

}  // namespace lullet
