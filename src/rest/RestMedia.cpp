#include "rest/RestMedia.h"

#include "base/Paths.h"
#include "base/RandomSource.h"
#include "restscreen/RestScreen.h"
#include "sound/MediaCommands.h"

#include <QScopedValueRollback>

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

QString RestMedia::pathOf(const QString& fileName) const {
  return fileName.isEmpty() ? QString() : JoinFolderFile(s_.appFolder, fileName);
}

void RestMedia::playSelectedSound() {
  const QString name = s_.lists.selectedName(RestMediaSource::List::Sounds);
  // A folder without sounds gives a silent rest.
  if (name.isEmpty()) return;
  ShortenPath(s_.state.media, pathOf(name));
  PlaySound(s_.media, s_.state.media.ShortSoundPath);
}

void RestMedia::select(RestMediaSource::List list, int index) {
  const QScopedValueRollback choosing(choosing_, true);
  s_.lists.select(list, index);
}

void RestMedia::selectFirstWhenNone(RestMediaSource::List list) {
  if (s_.lists.selectedName(list).isEmpty() && s_.lists.count(list) > 0) select(list, 0);
}

void RestMedia::showPicture(const QString& path) {
  picturePath_ = path;
  if (Saver* loaded = s_.restScreen.loaded()) {
    loaded->showPicture(path);
  } else {
    s_.restScreen.get();  // its load shows the chosen picture
  }
}

void RestMedia::showSelectedPicture() {
  showPicture(pathOf(s_.lists.selectedName(RestMediaSource::List::Pictures)));
}

void RestMedia::prepareSound() {
  // A folder without sounds gives a silent rest, and never loads the sound output.
  if (s_.lists.count(RestMediaSource::List::Sounds) > 0) s_.media.prepare();
}

void RestMedia::ShowRestScreen() {
  selectFirstWhenNone(RestMediaSource::List::Sounds);
  selectFirstWhenNone(RestMediaSource::List::Pictures);
  if (s_.lists.randomChoice()) {
    PickRandomMedia();
  } else {
    showSelectedPicture();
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
  if (pictures > 0) select(List::Pictures, randomIndex(pictures, pictureDraw));
  showSelectedPicture();

  const float soundDraw = s_.random.Rnd();
  const int sounds = s_.lists.count(List::Sounds);
  if (sounds > 0) {
    select(List::Sounds, randomIndex(sounds, soundDraw));
    playSelectedSound();
  }
}

void RestMedia::ImageList_Click() {
  // A selection made here raises the list's Click too: the choice under way shows its picture.
  if (choosing_) return;
  showSelectedPicture();
}

QString RestMedia::nextPicturePath() {
  using List = RestMediaSource::List;
  QString name = s_.lists.selectedName(List::Pictures);
  if (name.isEmpty() && s_.lists.count(List::Pictures) > 0) name = s_.lists.name(List::Pictures, 0);
  return pathOf(name);
}

}  // namespace lullet
