/*
 * Checks a metafile once in parse() and draws it any number of times in play(). Parsing decodes
 * each record to validate it, then keeps just its function, offset and size, so playing decodes
 * again from bytes_ and the offsets must stay in step with that array. The frame and natural size
 * come from the placeable header or, failing that, from the first window settings found in the
 * records.
 */
#include "wmf/Metafile.h"

#include "wmf/ByteReader.h"
#include "wmf/Dib.h"
#include "wmf/Gdi.h"
#include "wmf/Header.h"
#include "wmf/Player.h"
#include "wmf/Records.h"

#include <QPainter>

namespace lullet::wmf {

namespace {

constexpr int kMaxRecords = 1'000'000;
// All bitmaps together: each is decoded when played, so this bounds the work of one play.
constexpr qint64 kMaxTotalBitmapPixels = 2 * kMaxBitmapPixels;
// Ten metres on a side: anything larger is a damaged header, not a picture.
constexpr qint64 kMaxNaturalHimetric = 1'000'000;
constexpr int kRecordHeaderBytes = 6;
constexpr double kTwipsPerInch = 1440;

std::optional<Metafile> refuse(QString* why, const QString& reason) {
  if (why) *why = reason;
  return std::nullopt;
}

// Rounds to the nearest unit by adding half the divisor: 1 unit at 1440 per inch gives (2540 +
// 720) / 1440 = 2. The divisor must not be zero.
qint64 himetric(qint64 units, qint64 unitsPerInch) {
  return (units * 2540 + unitsPerInch / 2) / unitsPerInch;
}

}  // namespace

std::optional<Metafile> Metafile::parse(const QByteArray& bytes, QString* why) {
  QString reason;
  const std::optional<Header> header = readHeader(bytes, &reason);
  if (!header) return refuse(why, reason);

  Metafile file;
  file.bytes_ = bytes;
  file.objectCount_ = header->objectCount;

  // A successful readHeader() has read exactly recordsOffset bytes, so this slice cannot start
  // past the end.
  ByteReader r(QByteArrayView(bytes).sliced(header->recordsOffset));
  qint64 bitmapTotal = 0;
  bool ended = false;
  std::optional<QPoint> windowOrg;
  std::optional<QPoint> windowExt;
  while (r.remaining() > 0) {
    const qsizetype start = header->recordsOffset + r.position();
    const quint32 words = r.u32();
    const quint16 function = r.u16();
    if (!r.ok()) return refuse(why, QStringLiteral("truncated record"));
    // The size counts the record's own three header words; anything smaller would make the
    // parameter size below negative.
    if (words < 3) return refuse(why, QStringLiteral("record of size %1").arg(words));
    // The six header bytes are already consumed, so they are added back. With 4 bytes left, (4 +
    // 6) / 2 allows 5 words; with 3 left it allows 4.
    if (words > (r.remaining() + kRecordHeaderBytes) / 2) {
      return refuse(why, QStringLiteral("record overruns the file"));
    }
    // Whatever follows the end record is ignored.
    if (function == gdi::kEof) {
      ended = true;
      break;
    }
    if (file.records_.size() >= static_cast<size_t>(kMaxRecords))
      return refuse(why, QStringLiteral("too many records"));
    const qsizetype size = static_cast<qsizetype>(words) * 2 - kRecordHeaderBytes;
    const QByteArrayView params = r.take(size);
    const std::optional<Record> record = decodeRecord(function, params, &reason);
    if (!record) {
      return refuse(why, QStringLiteral("record %1: %2").arg(file.records_.size() + 1).arg(reason));
    }
    bitmapTotal += bitmapPixels(*record);
    if (bitmapTotal > kMaxTotalBitmapPixels)
      return refuse(why, QStringLiteral("bitmaps too large"));
    if (const auto* point = std::get_if<PointRecord>(&*record)) {
      // The first setting wins, so later window changes do not alter the picture's size.
      if (function == gdi::kSetWindowOrg && !windowOrg) windowOrg = point->point;
      if (function == gdi::kSetWindowExt && !windowExt) windowExt = point->point;
    }
    file.records_.push_back({function, start + kRecordHeaderBytes, size});
  }
  if (!ended) return refuse(why, QStringLiteral("no end-of-file record"));

  qint64 width = 0;
  qint64 height = 0;
  if (const std::optional<PlaceableHeader>& p = header->placeable) {
    if (p->unitsPerInch == 0) return refuse(why, QStringLiteral("zero units per inch"));
    file.frame_ = QRectF(p->left, p->top, p->right - p->left, p->bottom - p->top);
    file.frameUnitsPerInch_ = p->unitsPerInch;
    width = himetric(p->right - p->left, p->unitsPerInch);
    height = himetric(p->bottom - p->top, p->unitsPerInch);
  } else {
    if (!windowExt) return refuse(why, QStringLiteral("no placeable header and no window extent"));
    const QPoint org = windowOrg.value_or(QPoint());
    // A negative extent is turned round: origin (0, 100) with extent (200, -100) gives the frame
    // from (0, 0) to (200, 100).
    file.frame_ = QRectF(org.x(), org.y(), windowExt->x(), windowExt->y()).normalized();
    width = himetric(std::abs(windowExt->x()), 1440);
    height = himetric(std::abs(windowExt->y()), 1440);
    file.frameUnitsPerInch_ = kTwipsPerInch;
  }
  // A placeable frame with its edges swapped also ends here, since its width or height comes out
  // negative.
  if (width <= 0 || height <= 0 || file.frame_.isEmpty()) {
    return refuse(why, QStringLiteral("zero-size picture"));
  }
  if (width > kMaxNaturalHimetric || height > kMaxNaturalHimetric) {
    return refuse(why, QStringLiteral("picture too large"));
  }
  file.naturalSize_ = QSize(static_cast<int>(width), static_cast<int>(height));
  return file;
}

void Metafile::play(QPainter& painter, const QRectF& target) const {
  if (!painter.isActive() || target.isEmpty()) return;
  Player player(painter, target, frame_, frameUnitsPerInch_, objectCount_);
  const QByteArrayView bytes(bytes_);
  for (const RecordRef& ref : records_) {
    const std::optional<Record> record =
        decodeRecord(ref.function, bytes.sliced(ref.offset, ref.size), nullptr);
    if (record) player.play(*record);
  }
}

}  // namespace lullet::wmf
