/*
 * Works out, from plain values and without touching a window, where the centred picture goes,
 * whether it shows and whether closing is refused.
 */
#include "restscreen/RestScreenRules.h"

namespace lullet {

ImageBox CentredImageBox(double screenWidthTwips, double screenHeightTwips,
                         std::int32_t pictureWidthHimetric, std::int32_t pictureHeightHimetric) {
  ImageBox box;
  box.width = static_cast<float>(pictureWidthHimetric / 1.75);
  box.height = static_cast<float>(pictureHeightHimetric / 1.75);
  box.left = static_cast<float>(screenWidthTwips) / 2.0f - box.width / 2.0f;
  box.top = static_cast<float>(screenHeightTwips) / 2.0f - box.height / 2.0f;
  return box;
}

QRect CentredImageRect(const QSize& screen, const QSize& image) {
  // A picture larger than the screen gets a negative corner: 3000 wide on 1000 gives 500 - 1500 =
  // -1000, overhanging both sides equally.
  return QRect(
      QPoint(screen.width() / 2 - image.width() / 2, screen.height() / 2 - image.height() / 2),
      image);
}

bool CentredImageVisible(Int16 centerImage, Int16 wallpaperImage) {
  bool visible = true;
  if (centerImage == kFalse) visible = false;
  if (centerImage == kTrue) visible = true;
  // Tested last, so tiling hides the centred picture even when centerImage is kTrue.
  if (wallpaperImage == kTrue) visible = false;
  return visible;
}

bool RestScreenCloseRefused(const RestScreenState& state) {
  // The match is case-sensitive: "true" or an empty setting leaves the rest closable.
  return state.clock.Resting == kTrue && state.settings.ProtectedMode == QStringLiteral("True");
}

bool RestScreenComesBack(const RestScreenState& state) { return RestScreenCloseRefused(state); }

}  // namespace lullet
