#pragma once

#include "base/Numbers.h"
#include "restscreen/RestScreenState.h"

#include <QRect>
#include <QSize>

#include <cstdint>

namespace lullet {

// Where the centred picture goes, in twips inside the rest screen.
struct ImageBox {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

// The picture's natural size in HIMETRIC divided by 1.75 gives its size in twips (about 0.8 %
// larger than true size), centred on a screen of the given size in twips. A picture larger than
// the screen gets a negative left and top and is cut off on every side.
ImageBox CentredImageBox(double screenWidthTwips, double screenHeightTwips,
                         std::int32_t pictureWidthHimetric, std::int32_t pictureHeightHimetric);

// Where a picture of `image` logical pixels goes, centred on a screen of `screen` logical pixels,
// inside the rest screen (its frame not subtracted). The rest screen sizes the picture at its
// natural size in device pixels (ImageControl::NaturalSizeBox) rather than by the HIMETRIC rule
// above, which at a scale factor of 2 showed a photograph at twice its size, blurred, and 0.8 %
// too large at every scale. A picture larger than the screen is cut off on every side.
QRect CentredImageRect(const QSize& screen, const QSize& image);

// Whether the centred picture shows, from the main window's "Center Image" and "Wallpaper Image"
// values (-1 true, 0 false), tested in that order.
bool CentredImageVisible(Int16 centerImage, Int16 wallpaperImage);

// During a rest in protected mode the rest screen refuses to close; a preview always closes.
bool RestScreenCloseRefused(const RestScreenState& state);

// Whether a rest screen whose window the window system destroyed from outside comes back at once:
// only while it may not be closed. Otherwise losing the window closes it, which ends the rest.
bool RestScreenComesBack(const RestScreenState& state);

}  // namespace lullet
