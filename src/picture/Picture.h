#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QRect;
class QRectF;

namespace lullet {

namespace wmf {
class Metafile;
}

// A picture loaded from a file: a raster image (.jpg, .bmp, .gif) or a Windows metafile (.wmf).
// Loading reads only what is needed to know the picture's natural size; the pixels are decoded
// when the picture is first drawn, once, at the size it is drawn at, from the file opened at
// loading (kept open), whatever is at its path by then. A copy shares the loaded data.
class Picture {
 public:
  enum class Kind { Empty, Raster, Metafile };

  // The empty picture.
  Picture();
  ~Picture();
  Picture(const Picture&);
  Picture& operator=(const Picture&);

  // Loads the picture in `path`; an empty path gives the empty picture. Fails with RuntimeError
  // 53 when the file is missing and 481 when it is not a picture that can be shown (unknown
  // format, damaged, or claiming a size no screen needs).
  static Picture LoadPicture(const QString& path);

  Kind kind() const;
  bool isEmpty() const { return kind() == Kind::Empty; }
  // The natural size in HIMETRIC (hundredths of a millimetre). Raster pictures count 96 pixels
  // per inch, whatever their file says.
  int Width() const;
  int Height() const;
  // The natural size in pixels at 96 pixels per inch.
  QSize pixelSize() const;
  // The full path it was loaded from; empty for the empty picture.
  QString path() const;
  // Whether both were loaded from the same file in the same state: the same file at the same
  // size, modified and changed last at the same moments. Never for the empty picture.
  bool sameFileAs(const Picture& other) const;

  // Draws the picture stretched into `target`. When `visible` is given, only the region of the
  // picture behind it needs to show: a raster picture shown at its own size or larger is then
  // decoded only there, so a photo larger than the screen is never decoded whole. Painting outside
  // `visible` is left to the painter's clip.
  void draw(QPainter& painter, const QRectF& target, const QRectF& visible = QRectF()) const;

  // Decodes, now, the pixels of `region` (in the picture's own pixels) of a raster picture shown at
  // its own size, so that drawing it later at that size inside `region` decodes nothing. Safe on
  // another thread for a picture no other thread uses yet.
  void decodeAhead(const QRect& region) const;

  // The picture at its own pixel size, cut to at most `limit` from its top-left corner (what a
  // window of that size can show of it). Null for the empty picture or when decoding fails.
  QImage pixelsCutTo(const QSize& limit) const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

}  // namespace lullet
