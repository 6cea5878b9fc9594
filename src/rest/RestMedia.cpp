#include "rest/RestMedia.h"

#include "platform/FileListBox.h"
#include "platform/Paths.h"
#include "platform/RandomSource.h"
#include "platform/sound/MediaCommands.h"
#include "restscreen/RestScreen.h"

#include <QCheckBox>

#include <cmath>

namespace lullet {

namespace {

// k = floor(n * r) for a list of n entries and a draw r in [0, 1).
int randomIndex(int count, float draw) {
  const double k = std::floor(static_cast<double>(static_cast<float>(count)) * draw);
  return static_cast<int>(k);
}

}  // namespace

void ShortenPath(AppState& state, const QString& path) {
  state.ShortSoundPath = QuotedMediaPath(path);
}

void PlaySound(MediaCommands& media, const QString& path) {
  if (path.isEmpty()) return;
  media.mciExecute(QStringLiteral("play ") + path);
}

void RestMedia::playSelectedSound(FileListBox& sounds) {
  // A folder without sounds gives a silent rest.
  if (sounds.FileName().isEmpty()) return;
  ShortenPath(s_.state, JoinFolderFile(s_.appFolder, sounds.FileName()));
  PlaySound(s_.media, s_.state.ShortSoundPath);
}

void RestMedia::ShowRestScreen() {
  const MediaControls c = s_.controls();
  if (c.SoundList && c.SoundList->FileName().isEmpty() && c.SoundList->ListCount() > 0) {
    c.SoundList->setSelected(0, true);
  }
  if (c.ImageList && c.ImageList->FileName().isEmpty() && c.ImageList->ListCount() > 0) {
    c.ImageList->setSelected(0, true);  // raises ImageList_Click
  }
  if (c.Check1 && c.Check1->checkState() == Qt::Checked) {
    PickRandomMedia();
  } else if (c.SoundList) {
    playSelectedSound(*c.SoundList);
  }
  s_.restScreen.Show();
}

void RestMedia::PickRandomMedia() {
  const MediaControls c = s_.controls();
  // Two draws a call, the first for the picture and the second for the sound, also when a list is
  // empty, so the sequence of choices does not depend on what the folder holds.
  const float pictureDraw = s_.random.Rnd();
  if (c.ImageList && c.ImageList->ListCount() > 0) {
    c.ImageList->setListIndex(randomIndex(c.ImageList->ListCount(), pictureDraw));
  }
  Saver& saver = s_.restScreen.get();
  saver.showPicture(c.ImageList ? saver.selectedPicturePath() : QString());

  const float soundDraw = s_.random.Rnd();
  if (c.SoundList && c.SoundList->ListCount() > 0) {
    c.SoundList->setListIndex(randomIndex(c.SoundList->ListCount(), soundDraw));
    playSelectedSound(*c.SoundList);
  }
}

void RestMedia::ImageList_Click() {
  Saver& saver = s_.restScreen.get();  // loads it, hidden, when it is not loaded
  saver.showPicture(saver.selectedPicturePath());
}

}  // namespace lullet
