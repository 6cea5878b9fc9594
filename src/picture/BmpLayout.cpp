/*
 * Turns the headers of a BMP into a BmpLayout, giving up with nullopt at the first thing it does
 * not support. readBmpLayout takes size, depth and coding from the header, then channelOf and
 * setChannels turn colour masks into shifts and widths, and the palette comes last, once the depth
 * is known. No pixels are read here: the caller gets their offset and the padded row size.
 */
#include "picture/BmpLayout.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <limits>

namespace lullet {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr quint32 kCoreHeaderBytes = 12;
constexpr quint32 kInfoHeaderBytes = 40;
constexpr quint32 kV4HeaderBytes = 108;
constexpr quint32 kV5HeaderBytes = 124;

enum Compression : quint32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

quint32 u16(const quint8* p) { return static_cast<quint32>(p[0] | (p[1] << 8)); }
quint32 u32(const quint8* p) {
  return static_cast<quint32>(p[0]) | (static_cast<quint32>(p[1]) << 8) |
         (static_cast<quint32>(p[2]) << 16) | (static_cast<quint32>(p[3]) << 24);
}

// A short read counts as failure, so a half-filled buffer is not parsed.
bool readAt(QIODevice& device, qint64 at, quint8* out, qint64 size) {
  return device.seek(at) && device.read(reinterpret_cast<char*>(out), size) == size;
}

// A channel from its mask: contiguous and at most 8 bits, or not one we read.
std::optional<BmpLayout::Channel> channelOf(quint32 mask) {
  BmpLayout::Channel channel;
  channel.mask = mask;
  // countr_zero(0) is 32, and shifting by that is undefined; an absent channel leaves here with 0
  // bits.
  if (mask == 0) return channel;
  channel.shift = std::countr_zero(mask);
  const quint32 bits = mask >> channel.shift;
  // Shifted down, a contiguous mask is all ones from bit 0, so it shares no bit with itself plus
  // 1: 0x1f & 0x20 is 0, but 0x5 & 0x6 is 4.
  if ((bits & (bits + 1)) != 0) return std::nullopt;  // holes in the mask
  channel.bits = std::popcount(bits);
  // Channel::of shifts up by 8 - bits, which must not be negative.
  if (channel.bits > 8) return std::nullopt;
  return channel;
}

bool setChannels(BmpLayout& layout, quint32 red, quint32 green, quint32 blue, quint32 alpha) {
  const auto r = channelOf(red);
  const auto g = channelOf(green);
  const auto b = channelOf(blue);
  const auto a = channelOf(alpha);
  if (!r || !g || !b || !a) return false;
  layout.red = *r;
  layout.green = *g;
  layout.blue = *b;
  layout.alpha = *a;
  layout.hasAlpha = alpha != 0;
  return true;
}

}  // namespace

std::optional<BmpLayout> readBmpLayout(QIODevice& device) {
  // The file header and the first 4 bytes of the next one, which hold that header's own length.
  quint8 head[kFileHeaderBytes + 4];
  if (!readAt(device, 0, head, sizeof head) || head[0] != 'B' || head[1] != 'M') {
    return std::nullopt;
  }
  BmpLayout layout;
  layout.pixelOffset = u32(head + 10);
  const quint32 headerBytes = u32(head + 14);
  // Accepting just these lengths also keeps the read below inside info, which is sized for the
  // longest.
  if (headerBytes != kCoreHeaderBytes && headerBytes != kInfoHeaderBytes &&
      headerBytes != kV4HeaderBytes && headerBytes != kV5HeaderBytes) {
    return std::nullopt;
  }
  quint8 info[kV5HeaderBytes];
  if (!readAt(device, kFileHeaderBytes, info, headerBytes)) return std::nullopt;

  quint32 compression = kRgb;
  quint32 planes = 0;
  qint64 colours = 0;
  int paletteEntryBytes = 4;
  // This short header has unsigned 16-bit sizes and no compression field, so rows stay bottom-up
  // and plain; its palette entries take 3 bytes.
  if (headerBytes == kCoreHeaderBytes) {
    layout.width = static_cast<int>(u16(info + 4));
    layout.height = static_cast<int>(u16(info + 6));
    planes = u16(info + 8);
    layout.bitsPerPixel = static_cast<int>(u16(info + 10));
    paletteEntryBytes = 3;
    if (layout.bitsPerPixel != 1 && layout.bitsPerPixel != 4 && layout.bitsPerPixel != 8 &&
        layout.bitsPerPixel != 24) {
      return std::nullopt;
    }
  } else {
    const auto width = static_cast<qint32>(u32(info + 4));
    const auto height = static_cast<qint32>(u32(info + 8));
    // The smallest qint32 has no positive counterpart, so negating it below would overflow.
    if (height == std::numeric_limits<qint32>::min()) return std::nullopt;
    layout.width = width;
    // A negative height marks rows stored from the top: -480 gives height 480 and topDown true.
    layout.height = height < 0 ? -height : height;
    layout.topDown = height < 0;
    planes = u16(info + 12);
    layout.bitsPerPixel = static_cast<int>(u16(info + 14));
    compression = u32(info + 16);
    colours = u32(info + 32);
  }
  if (planes != 1 || layout.width <= 0 || layout.height <= 0) return std::nullopt;

  const int bpp = layout.bitsPerPixel;
  qint64 paletteAt = kFileHeaderBytes + headerBytes;
  switch (compression) {
    case kRgb:
      if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return std::nullopt;
      }
      // Qt takes the alpha mask of a newer header for 32-bit pixels only; the colour masks are
      // the usual ones whatever the header says.
      if (bpp == 16 && !setChannels(layout, 0x7c00, 0x03e0, 0x001f, 0)) return std::nullopt;
      // A 40-byte header leaves info unset from byte 40 on, so the alpha mask at 52 is read for
      // longer headers only.
      if (bpp == 32 && !setChannels(layout, 0xff0000, 0xff00, 0xff,
                                    headerBytes >= kV4HeaderBytes ? u32(info + 52) : 0)) {
        return std::nullopt;
      }
      break;
    case kRle8:
    case kRle4:
      if (bpp != (compression == kRle8 ? 8 : 4)) return std::nullopt;
      layout.coding = compression == kRle8 ? BmpLayout::Coding::Rle8 : BmpLayout::Coding::Rle4;
      break;
    case kBitfields: {
      if (bpp != 16 && bpp != 32) return std::nullopt;
      // Zeroed because a 40-byte header is followed by three masks, not four: alpha then stays 0
      // and hasAlpha false.
      quint8 masks[16] = {};
      if (headerBytes >= kV4HeaderBytes) {
        std::copy(info + 40, info + 56, masks);
      } else if (!readAt(device, paletteAt, masks, 12)) {
        return std::nullopt;
      } else {
        // The masks sit between header and pixels, so the lowest pixel offset accepted below
        // becomes 54 + 12 = 66.
        paletteAt += 12;
      }
      if (!setChannels(layout, u32(masks), u32(masks + 4), u32(masks + 8), u32(masks + 12))) {
        return std::nullopt;
      }
      break;
    }
    default:
      return std::nullopt;
  }

  if (bpp <= 8) {
    const qint64 most = qint64(1) << bpp;
    // A count of 0 stands for the full palette, 16 entries at 4 bits.
    if (colours == 0 || headerBytes == kCoreHeaderBytes) colours = most;
    // Bounds the file's count, so that entries and the 256-colour palette cannot be overrun.
    if (colours > most) return std::nullopt;
    const qint64 paletteBytes = colours * paletteEntryBytes;
    if (paletteAt + paletteBytes > layout.pixelOffset) return std::nullopt;
    quint8 entries[256 * 4];
    if (!readAt(device, paletteAt, entries, paletteBytes)) return std::nullopt;
    // Qt's reader shows an index past the palette as black, or white in a 1-bit picture; it
    // ignores the fourth byte of an entry.
    layout.palette.fill(bpp == 1 ? 0xffffffffu : 0xff000000u);
    for (qint64 i = 0; i < colours; ++i) {
      const quint8* e = entries + i * paletteEntryBytes;
      // Entries are stored blue, green, red.
      layout.palette[static_cast<size_t>(i)] = qRgb(e[2], e[1], e[0]);
    }
  } else if (paletteAt > layout.pixelOffset) {
    return std::nullopt;
  }
  // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or
  // 12 bytes. Widening first avoids int overflow.
  layout.rowBytes = (static_cast<qint64>(layout.width) * bpp + 31) / 32 * 4;
  return layout;
}

}  // namespace lullet
