/*
 * Turns the bytes of a packed bitmap into a QImage in two stages. readLayout() parses the header,
 * refuses what is malformed or too large, and records where the colour table and the pixels start.
 * decodeDib() then picks one of three decoders by compression, and each works from that layout
 * without parsing the header again; inspectDib() stops after the first stage. The decoders rely on
 * the checks made there, above all the uncompressed one, which reads pixels through raw pointers.
 */
#include "wmf/Dib.h"

#include "wmf/ByteReader.h"
#include "wmf/Gdi.h"

#include <QBuffer>
#include <QImageReader>

#include <bit>
#include <vector>

namespace lullet::wmf {

namespace {

constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;
constexpr quint32 kBiRle4 = 2;
constexpr quint32 kBiBitfields = 3;
constexpr quint32 kBiJpeg = 4;
constexpr quint32 kBiPng = 5;

constexpr int kCoreHeaderSize = 12;
constexpr int kInfoHeaderSize = 40;

// Both offsets count from the start of the packed bitmap. The masks stay zero when the header
// brings none, and tableEntries is the file's claim, which may exceed what the depth can index.
struct Layout {
  DibInfo info;
  quint32 masks[3] = {0, 0, 0};
  qsizetype tableOffset = 0;
  int tableEntries = 0;
  int entrySize = 4;
  qsizetype pixelOffset = 0;
};

std::optional<Layout> refuse(QString* why, const char* reason) {
  if (why) *why = QString::fromLatin1(reason);
  return std::nullopt;
}

bool validDepth(int bitCount, quint32 compression) {
  switch (compression) {
    case kBiRgb:
      return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
             bitCount == 32;
    case kBiRle8:
      return bitCount == 8;
    case kBiRle4:
      return bitCount == 4;
    case kBiBitfields:
      return bitCount == 16 || bitCount == 32;
    case kBiJpeg:
    case kBiPng:
      return true;
    default:
      return false;
  }
}

// Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// units, so 16 bytes for 15 of pixels. The 64-bit product keeps a large width from overflowing.
qint64 rowStride(const DibInfo& info) {
  return ((static_cast<qint64>(info.width) * info.bitCount + 31) / 32) * 4;
}

std::optional<Layout> readLayout(QByteArrayView dib, int colorUsage, QString* why) {
  ByteReader r(dib);
  const quint32 headerSize = r.u32();
  if (!r.ok()) return refuse(why, "bitmap header truncated");
  Layout layout;
  DibInfo& info = layout.info;
  qint64 height = 0;
  quint32 colorsUsed = 0;
  // The old 12-byte header has unsigned 16-bit sizes, so its rows are always bottom-up, and its
  // colour entries have three bytes without a filler.
  if (headerSize == kCoreHeaderSize) {
    info.width = r.u16();
    height = r.u16();
    r.u16();  // planes
    info.bitCount = r.u16();
    layout.entrySize = 3;
  } else if (headerSize >= kInfoHeaderSize && headerSize <= 1024) {
    info.width = r.i32();
    height = r.i32();
    r.u16();  // planes
    info.bitCount = r.u16();
    info.compression = r.u32();
    r.skip(12);  // image size, resolution
    colorsUsed = r.u32();
    r.u32();  // important colours
    if (headerSize >= 52) {
      for (quint32& mask : layout.masks) mask = r.u32();
    }
    // Longer headers carry fields not used here; the colour table starts only after headerSize
    // bytes.
    r.skip(headerSize - r.position());
    // With the 40-byte header the masks follow the header instead of being part of it. They must
    // be consumed before the table's position is taken, or they would be read as colours.
    if (headerSize == kInfoHeaderSize && info.compression == kBiBitfields) {
      for (quint32& mask : layout.masks) mask = r.u32();
    }
  } else {
    return refuse(why, "unknown bitmap header");
  }
  if (!r.ok()) return refuse(why, "bitmap header truncated");
  if (info.width <= 0 || height == 0) return refuse(why, "empty bitmap");
  info.topDown = height < 0;
  // Height is held in 64 bits because negating the lowest 32-bit value would overflow an int.
  const qint64 rows = height < 0 ? -height : height;
  // Since the width is at least 1, this limit also bounds the rows, so the cast to int below loses
  // nothing.
  if (static_cast<qint64>(info.width) * rows > kMaxBitmapPixels) {
    return refuse(why, "bitmap too large");
  }
  info.height = static_cast<int>(rows);
  if (!validDepth(info.bitCount, info.compression)) {
    return refuse(why, "unsupported bitmap format");
  }
  // Palette indexes are 16-bit words, whichever header came before.
  if (colorUsage == gdi::kDibPalColors) layout.entrySize = 2;
  qint64 entries = colorsUsed;
  // A count of zero means a full table: 16 entries for 4 bits. Deeper bitmaps may still bring a
  // table, which pixelOffset then steps over.
  if (info.bitCount <= 8 && info.bitCount > 0 && entries == 0) entries = 1LL << info.bitCount;
  if (entries * layout.entrySize > r.remaining())
    return refuse(why, "bitmap colour table truncated");
  layout.tableOffset = r.position();
  layout.tableEntries = static_cast<int>(entries);
  layout.pixelOffset = layout.tableOffset + entries * layout.entrySize;
  // Only these two formats have a size that follows from the dimensions; run-length and embedded
  // data are bounded while they are decoded.
  if (info.compression == kBiRgb || info.compression == kBiBitfields) {
    if (rowStride(info) * info.height > dib.size() - layout.pixelOffset) {
      return refuse(why, "bitmap data truncated");
    }
  }
  return layout;
}

// The colours that 1, 4 and 8-bit pixels index. Indexes into a logical palette (DIB_PAL_COLORS)
// cannot be resolved without the palette, so they become greys.
std::vector<QRgb> readPalette(QByteArrayView dib, const Layout& layout) {
  const int bits = layout.info.bitCount;
  // Sized by the depth, not by the file's count, so that no pixel value can index past the end.
  // Entries the file leaves out stay black, and surplus ones are ignored.
  std::vector<QRgb> palette(bits <= 8 && bits > 0 ? (1u << bits) : 0, qRgb(0, 0, 0));
  ByteReader r(dib.sliced(layout.tableOffset));
  const int count = std::min<int>(layout.tableEntries, static_cast<int>(palette.size()));
  for (int i = 0; i < count; ++i) {
    if (layout.entrySize == 2) {
      const int index = std::min<int>(r.u16(), 255);
      palette[i] = qRgb(index, index, index);
    } else {
      const int blue = r.u8();
      const int green = r.u8();
      const int red = r.u8();
      if (layout.entrySize == 4) r.u8();
      palette[i] = qRgb(red, green, blue);
    }
  }
  return palette;
}

// Scales one masked colour field to 0..255. For mask 0x7C00 the shift is 10 and max is 31, so a
// field of 16 becomes 16 * 255 / 31 = 131.
struct Channel {
  quint32 mask = 0;
  int shift = 0;
  quint32 max = 0;

  explicit Channel(quint32 m) : mask(m) {
    // An empty mask has 32 trailing zeros, and shifting a 32-bit value that far is undefined. With
    // max left at 0, value() yields 0 and never divides by it.
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    const int bits = std::popcount(mask >> shift);
    max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
  }
  int value(quint32 pixel) const {
    if (max == 0) return 0;
    return static_cast<int>(static_cast<quint64>((pixel & mask) >> shift) * 255 / max);
  }
};

QImage decodeUncompressed(QByteArrayView dib, const Layout& layout) {
  const DibInfo& info = layout.info;
  const std::vector<QRgb> palette = readPalette(dib, layout);
  quint32 masks[3] = {layout.masks[0], layout.masks[1], layout.masks[2]};
  // Without usable masks the defaults apply: five bits per channel at 16 bits per pixel, eight
  // otherwise.
  if (info.compression != kBiBitfields || (masks[0] | masks[1] | masks[2]) == 0) {
    if (info.bitCount == 16) {
      masks[0] = 0x7C00;
      masks[1] = 0x03E0;
      masks[2] = 0x001F;
    } else {
      masks[0] = 0x00FF0000;
      masks[1] = 0x0000FF00;
      masks[2] = 0x000000FF;
    }
  }
  const Channel red(masks[0]);
  const Channel green(masks[1]);
  const Channel blue(masks[2]);

  QImage image(info.width, info.height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  const qint64 stride = rowStride(info);
  for (int row = 0; row < info.height; ++row) {
    // No bounds check here: readLayout() has made sure that stride * height bytes follow
    // pixelOffset.
    const auto* src =
        reinterpret_cast<const uchar*>(dib.data() + layout.pixelOffset + stride * row);
    const int y = info.topDown ? row : info.height - 1 - row;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (qsizetype x = 0; x < info.width; ++x) {
      switch (info.bitCount) {
        case 1:
          // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
          dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          dst[x] = palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
          break;
        case 8:
          dst[x] = palette[src[x]];
          break;
        case 16: {
          const quint32 p = src[2 * x] | (src[2 * x + 1] << 8);
          dst[x] = qRgb(red.value(p), green.value(p), blue.value(p));
          break;
        }
        case 24:
          dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
          break;
        case 32: {
          const quint32 p = src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16) |
                            (static_cast<quint32>(src[4 * x + 3]) << 24);
          dst[x] = qRgb(red.value(p), green.value(p), blue.value(p));
          break;
        }
      }
    }
  }
  return image;
}

// Run-length encoded 8 or 4-bit pixels. Every step consumes input, so the work is bounded by the
// data's length times the longest run (255 pixels).
QImage decodeRle(QByteArrayView dib, const Layout& layout) {
  const DibInfo& info = layout.info;
  const bool four = info.compression == kBiRle4;
  const std::vector<QRgb> palette = readPalette(dib, layout);
  QImage image(info.width, info.height, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  // Runs and jumps may leave the picture, so writes outside it are dropped here. The index needs
  // no check: RLE8 comes only with 256 palette entries and RLE4 only with 16.
  auto put = [&](int x, int row, int index) {
    if (x < 0 || x >= info.width || row < 0 || row >= info.height) return;
    const int y = info.topDown ? row : info.height - 1 - row;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = palette[index];
  };
  ByteReader r(dib.sliced(layout.pixelOffset));
  int x = 0;
  int row = 0;
  while (r.remaining() >= 2 && row < info.height) {
    const int count = r.u8();
    const int code = r.u8();
    if (count > 0) {
      for (int i = 0; i < count && x < info.width; ++i, ++x) {
        // In RLE4 the two nibbles alternate: count 5 with code 0x12 gives 1, 2, 1, 2, 1.
        put(x, row, four ? ((i & 1) ? (code & 0x0F) : (code >> 4)) : code);
      }
    } else if (code == 0) {
      x = 0;
      ++row;
    } else if (code == 1) {
      break;
    } else if (code == 2) {
      // A jump is relative to the current position, and its row part counts in file order, which
      // put() turns into image rows.
      x += r.u8();
      row += r.u8();
    } else {
      // A literal run of `code` pixels is padded to an even number of bytes: 5 pixels in RLE4 take
      // 3 bytes and one of padding, skipped below to keep the next pair aligned.
      const int bytes = four ? (code + 1) / 2 : code;
      const QByteArrayView run = r.take(bytes);
      if (!r.ok()) break;
      for (int i = 0; i < code; ++i, ++x) {
        const auto b = static_cast<quint8>(run[four ? i / 2 : i]);
        put(x, row, four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
      }
      if (bytes & 1) r.skip(1);
    }
  }
  return image;
}

QImage decodeEmbedded(QByteArrayView dib, const Layout& layout) {
  QByteArray data = dib.sliced(layout.pixelOffset).toByteArray();
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // This limit is static, so it holds for every QImageReader in the process; here it comes to 256
  // MB.
  QImageReader::setAllocationLimit(static_cast<int>(kMaxBitmapPixels * 4 / 1024 / 1024));
  // The embedded picture's own size is checked before decoding, since it need not agree with the
  // bitmap header's.
  const QSize size = reader.size();
  if (!size.isValid() || static_cast<qint64>(size.width()) * size.height() > kMaxBitmapPixels) {
    return {};
  }
  return reader.read();
}

}  // namespace

std::optional<DibInfo> inspectDib(QByteArrayView dib, int colorUsage, QString* why) {
  const std::optional<Layout> layout = readLayout(dib, colorUsage, why);
  if (!layout) return std::nullopt;
  return layout->info;
}

QImage decodeDib(QByteArrayView dib, int colorUsage) {
  const std::optional<Layout> layout = readLayout(dib, colorUsage, nullptr);
  if (!layout) return {};
  switch (layout->info.compression) {
    case kBiRle8:
    case kBiRle4:
      return decodeRle(dib, *layout);
    case kBiJpeg:
    case kBiPng:
      return decodeEmbedded(dib, *layout);
    default:
      return decodeUncompressed(dib, *layout);
  }
}

}  // namespace lullet::wmf
