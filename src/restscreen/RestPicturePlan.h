#pragma once

#include "base/Numbers.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace lullet {

// A monitor as the rest screen sees it: its size in logical pixels and its scale factor.
struct ScreenShape {
  QSize size;
  double ratio = 1.0;
  bool operator==(const ScreenShape&) const = default;
};

// Everything a rest's picture, prepared ahead of the rest, was prepared for. A prepared picture
// is good at the rest only while all of it is still the same.
struct RestPictureKey {
  QString path;  // the selected picture's full path; empty when none is selected
  qint64 fileSize = -1;
  QDateTime modified;
  Int16 centerImage = 0;
  Int16 wallpaperImage = 0;
  QList<ScreenShape> screens;  // the primary one first
  bool operator==(const RestPictureKey&) const = default;
};

// Whether the next rest's picture can be prepared ahead for `key`. Not with random choice on:
// the picture is drawn at the rest, and drawing it early would change the sequence of choices.
// Not for tiles ("Wallpaper Image"), which are cut when painted, nor without a picture or screen.
bool CanPrepareAhead(bool randomChoice, const RestPictureKey& key);

// Whether a picture prepared for `prepared` may be shown now that things stand as `now`.
bool PreparedStillGood(const RestPictureKey& prepared, const RestPictureKey& now);

// The region of a picture of `pixels` that shows when it is centred at its own size on each of
// `screens` (in the picture's pixels, with a margin for rounding and smoothing): all a rest screen
// and its covers decode of it.
QRect CentredRegionOnScreens(const QSize& pixels, const QList<ScreenShape>& screens);

}  // namespace lullet
