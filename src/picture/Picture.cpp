#include "picture/Picture.h"

#include "base/RuntimeError.h"
#include "picture/PictureFile.h"
#include "picture/RegionDecoder.h"
#include "wmf/Metafile.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <optional>

namespace lullet {

namespace {

// No screen needs more; a header claiming more is damaged or hostile.
constexpr int kMaxSide = 32768;
constexpr qint64 kMaxPixels = 200LL * 1000 * 1000;
// Memory the image decoders may take for one picture, in MiB.
constexpr int kDecodeLimitMiB = 1024;
// A metafile is parsed whole into memory, so its file size is bounded too.
constexpr qint64 kMaxMetafileBytes = 64LL * 1024 * 1024;

constexpr double kHimetricPerPixel = 2540.0 / 96.0;

RuntimeError invalidPicture() {
  return RuntimeError(err::InvalidPicture, QStringLiteral("Invalid picture"));
}

}  // namespace

struct Picture::Data {
  Kind kind = Kind::Empty;
  QString path;
  // The file as it was opened at loading; a raster picture is decoded from it, never from its
  // path again.
  std::shared_ptr<const PictureFile> file;
  QSize pixels{0, 0};    // natural pixel size
  QSize himetric{0, 0};  // natural size
  std::optional<wmf::Metafile> metafile;
  // The last decode of a raster picture, what size it was decoded for, and the region of the
  // picture (in its own pixels) it holds.
  mutable QImage decoded;
  mutable QSize decodedFor;
  mutable QRect decodedPart;
  mutable bool decodeFailed = false;
};

Picture::Picture() : data_(std::make_shared<Data>()) {}
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;

Picture Picture::LoadPicture(const QString& path) {
  Picture picture;
  if (path.isEmpty()) return picture;
  PictureFile::Failure failure = PictureFile::Failure::None;
  std::shared_ptr<const PictureFile> file = PictureFile::open(path, &failure);
  if (failure == PictureFile::Failure::Missing) {
    throw RuntimeError(err::FileNotFound, QStringLiteral("File not found"));
  }
  if (file == nullptr) throw invalidPicture();

  const QFileInfo info(path);
  auto data = std::make_shared<Data>();
  data->path = info.absoluteFilePath();
  if (info.suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0) {
    if (file->size() <= 0 || file->size() > kMaxMetafileBytes) throw invalidPicture();
    const QByteArray bytes = file->readAll();
    if (bytes.isEmpty()) throw invalidPicture();
    data->metafile = wmf::Metafile::parse(bytes);
    if (!data->metafile) throw invalidPicture();
    data->kind = Kind::Metafile;
    data->himetric = data->metafile->naturalSizeHimetric();
    if (data->himetric.width() <= 0 || data->himetric.height() <= 0) throw invalidPicture();
    data->pixels =
        QSize(static_cast<int>(std::lround(data->himetric.width() / kHimetricPerPixel)),
              static_cast<int>(std::lround(data->himetric.height() / kHimetricPerPixel)));
  } else {
    const std::unique_ptr<QIODevice> device = file->reader();
    QImageReader reader(device.get());
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();  // from the header, without decoding
    if (!reader.canRead() || !size.isValid() || size.isEmpty()) throw invalidPicture();
    if (size.width() > kMaxSide || size.height() > kMaxSide ||
        static_cast<qint64>(size.width()) * size.height() > kMaxPixels) {
      throw invalidPicture();
    }
    data->kind = Kind::Raster;
    data->pixels = size;
    data->himetric = QSize(static_cast<int>(std::lround(size.width() * kHimetricPerPixel)),
                           static_cast<int>(std::lround(size.height() * kHimetricPerPixel)));
  }
  data->file = std::move(file);
  picture.data_ = std::move(data);
  return picture;
}

Picture::Kind Picture::kind() const { return data_->kind; }
int Picture::Width() const { return data_->himetric.width(); }
int Picture::Height() const { return data_->himetric.height(); }
QSize Picture::pixelSize() const { return data_->pixels; }
QString Picture::path() const { return data_->path; }

bool Picture::sameFileAs(const Picture& other) const {
  return data_->file != nullptr && other.data_->file != nullptr &&
         data_->file->identity() == other.data_->file->identity();
}

namespace {

// Decodes a raster file, scaled down to `scaledTo` when that is smaller, or cut to `clip`. BMP
// and GIF files are decoded by our own region decoders, which hold only the result and a few rows
// (Qt's reader decodes them whole before cutting or scaling); JPEG files, and whatever those do
// not read, by Qt's reader, which clips and scales JPEG as it decodes.
QImage decodeRaster(const PictureFile& file, const QSize& natural, const QSize& scaledTo,
                    const QRect& clip) {
  const std::unique_ptr<QIODevice> device = file.reader();
  const bool scaled = scaledTo.isValid() && scaledTo.width() < natural.width() &&
                      scaledTo.height() < natural.height();
  const bool clipped = !scaled && clip.isValid() && clip != QRect(QPoint(0, 0), natural);
  RegionRequest request;
  request.natural = natural;
  if (scaled) request.scaledTo = scaledTo;
  if (clipped) request.clip = clip;
  if (std::optional<QImage> image = decodeRegion(*device, request)) return *std::move(image);
  if (!device->seek(0)) return QImage();
  QImageReader reader(device.get());
  reader.setDecideFormatFromContent(true);
  QImageReader::setAllocationLimit(kDecodeLimitMiB);
  if (scaled) {
    reader.setScaledSize(scaledTo);
  } else if (clipped) {
    reader.setClipRect(clip);
  }
  QImage image = reader.read();
  if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied &&
      image.format() != QImage::Format_RGB32) {
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
  }
  return image;
}

}  // namespace

void Picture::draw(QPainter& painter, const QRectF& target, const QRectF& visible) const {
  const Data& d = *data_;
  if (d.kind == Kind::Empty || target.isEmpty()) return;
  if (d.kind == Kind::Metafile) {
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    d.metafile->play(painter, target);
    painter.restore();
    return;
  }
  // Decode at the size the picture is shown at (a large photo is never held whole), and once:
  // later repaints of the same or a smaller part reuse the decode.
  const QSize wanted = target.size().toSize().boundedTo(d.pixels).expandedTo(QSize(1, 1));
  const QRect whole(QPoint(0, 0), d.pixels);
  const double pixelsPerUnitX = d.pixels.width() / target.width();
  const double pixelsPerUnitY = d.pixels.height() / target.height();
  QRect part = whole;
  if (wanted == d.pixels && !visible.isNull()) {
    // Shown at its own size or larger: only the pixels behind the visible part, with one more on
    // every side for the smoothing at its edges.
    const QRectF shown = visible.intersected(target);
    if (shown.isEmpty()) return;
    const int left = static_cast<int>(std::floor((shown.left() - target.left()) * pixelsPerUnitX));
    const int top = static_cast<int>(std::floor((shown.top() - target.top()) * pixelsPerUnitY));
    const int right = static_cast<int>(std::ceil((shown.right() - target.left()) * pixelsPerUnitX));
    const int bottom =
        static_cast<int>(std::ceil((shown.bottom() - target.top()) * pixelsPerUnitY));
    part = QRect(QPoint(left - 1, top - 1), QPoint(right, bottom)).intersected(whole);
  }
  const bool reusable = d.decodedFor == wanted && d.decodedPart.contains(part);
  if (!reusable && !d.decodeFailed) {
    d.decoded = decodeRaster(*d.file, d.pixels, part == whole ? wanted : QSize(),
                             part == whole ? QRect() : part);
    d.decodedFor = wanted;
    d.decodedPart = part;
    d.decodeFailed = d.decoded.isNull();
  }
  if (d.decoded.isNull()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (d.decodedPart == whole) {
    painter.drawImage(target, d.decoded);
  } else {
    const QRect& held = d.decodedPart;
    painter.drawImage(QRectF(target.left() + held.left() / pixelsPerUnitX,
                             target.top() + held.top() / pixelsPerUnitY,
                             held.width() / pixelsPerUnitX, held.height() / pixelsPerUnitY),
                      d.decoded);
  }
  painter.restore();
}

void Picture::decodeAhead(const QRect& region) const {
  const Data& d = *data_;
  if (d.kind != Kind::Raster) return;
  const QRect whole(QPoint(0, 0), d.pixels);
  const QRect held = region.intersected(whole);
  if (held.isEmpty()) return;
  // What draw() keeps for a picture shown at its own size (see there).
  d.decoded = decodeRaster(*d.file, d.pixels, held == whole ? d.pixels : QSize(),
                           held == whole ? QRect() : held);
  d.decodedFor = d.pixels;
  d.decodedPart = held;
  d.decodeFailed = d.decoded.isNull();
}

QImage Picture::pixelsCutTo(const QSize& limit) const {
  const Data& d = *data_;
  if (d.kind == Kind::Empty || d.pixels.isEmpty() || limit.isEmpty()) return QImage();
  const QSize size = d.pixels.boundedTo(limit);
  if (d.kind == Kind::Metafile) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    d.metafile->play(painter, QRectF(QPointF(0, 0), QSizeF(d.pixels)));
    return image;
  }
  return decodeRaster(*d.file, d.pixels, QSize(), QRect(QPoint(0, 0), size));
}

}  // namespace lullet
