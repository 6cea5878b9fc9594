#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

namespace lullet {

// What a region decode makes of a picture of `natural` pixels: the whole picture scaled down to
// `scaledTo` when that is valid (no larger than `natural` either way), else `clip` at its own size.
struct RegionRequest {
  QSize natural;
  QSize scaledTo;
  QRect clip;
};

// The order a decoder hands its rows over in.
enum class RowOrder { TopDown, BottomUp, AnyOrder };

// Takes a picture's rows as a decoder makes them and keeps only what the request needs, so that
// no more than the result and a row or two is ever held. Every row is given at most once.
class RowSink {
 public:
  virtual ~RowSink() = default;

  // The columns a row is given with: columns() pixels from firstColumn() on.
  virtual int firstColumn() const = 0;
  virtual int columns() const = 0;
  // Whether row `y` is needed at all; a decoder may skip the rows that are not.
  virtual bool wantsRow(int y) const = 0;
  // Row `y` of the picture, straight (not premultiplied) ARGB. 0 stands for a pixel the file does
  // not give, shown black (or transparent in a picture with alpha).
  virtual void putRow(int y, const QRgb* pixels) = 0;
  // The result, RGB32 or ARGB32 premultiplied; what no row gave is black (transparent in a
  // picture with alpha). Null when its memory could not be had.
  virtual QImage take() = 0;
};

// The sink for `request`: a clip, or a downscale by area average for rows given top-down or
// bottom-up, or, for rows in any order, of the nearest row to each output row's centre (averaged
// across only). Null when the request is empty or asks for an enlargement.
std::unique_ptr<RowSink> makeRowSink(const RegionRequest& request, bool hasAlpha, RowOrder order);

// A row's pixel as it is kept: opaque in a picture without alpha, premultiplied in one with.
inline QRgb keptPixel(QRgb straight, bool hasAlpha) {
  return hasAlpha ? qPremultiply(straight) : (straight | 0xff000000u);
}

}  // namespace lullet
