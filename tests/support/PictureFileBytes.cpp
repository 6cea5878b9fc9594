/*
 * Builds BMP and GIF files in memory from plain descriptions, so a test controls each header field
 * and pixel code. For a BMP, the row helpers turn top-down values into bottom-up pixel bytes, and
 * the header builder then works out the offsets from what it has written. For a GIF, one function
 * writes the whole file in order and hands the frame's indices to the LZW coder. Multi-byte
 * numbers go out low byte first, and inputs are not checked, so a test can describe odd files too.
 */
#include "support/PictureFileBytes.h"

#include <algorithm>
#include <vector>

namespace lullet::test {

namespace {

// Keeps the low 16 bits only, so a negative size cast to unsigned comes out as its two's
// complement.
void put16(QByteArray& out, quint32 value) {
  out.append(static_cast<char>(value & 0xff));
  out.append(static_cast<char>((value >> 8) & 0xff));
}
void put32(QByteArray& out, quint32 value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// The size field of a GIF colour table, where n stands for 2 << n entries: 2 colours give 0, 3 or
// 4 give 1, 256 give 7.
int tableBits(qsizetype colours) {
  int bits = 0;
  while ((qsizetype(2) << bits) < colours) ++bits;
  return bits;
}

}  // namespace

QByteArray bmpHeaders(const BmpFile& file, qint64 pixelBytes) {
  QByteArray info;
  // The 12-byte header holds 16-bit sizes and has no fields for compression, colour count or
  // masks, so those settings are ignored here.
  if (file.headerBytes == 12) {
    put32(info, 12);
    put16(info, static_cast<quint32>(file.width));
    put16(info, static_cast<quint32>(file.height));
    put16(info, 1);
    put16(info, static_cast<quint32>(file.bitsPerPixel));
  } else {
    put32(info, static_cast<quint32>(file.headerBytes));
    put32(info, static_cast<quint32>(file.width));
    put32(info, static_cast<quint32>(file.height));
    put16(info, 1);
    put16(info, static_cast<quint32>(file.bitsPerPixel));
    put32(info, static_cast<quint32>(file.compression));
    put32(info, static_cast<quint32>(pixelBytes));
    put32(info, 2835);
    put32(info, 2835);
    // A count set by hand may disagree with the palette, which is still written whole below.
    put32(info, static_cast<quint32>(file.colours >= 0 ? file.colours : file.palette.size()));
    put32(info, 0);
    if (file.headerBytes >= 108) {
      for (int i = 0; i < 4; ++i) put32(info, i < file.masks.size() ? file.masks[i] : 0);
    }
    // The fields so far take 40 bytes, or 56 with the four masks, so this adds nothing at 40, 52
    // zeros at 108 and 68 at 124.
    info.append(QByteArray(file.headerBytes - info.size(), '\0'));
    if (file.headerBytes == 40 && file.compression == 3) {
      for (int i = 0; i < 3; ++i) put32(info, i < file.masks.size() ? file.masks[i] : 0);
    }
  }
  // Entries are blue, green, red, with a fourth zero byte except after the 12-byte header.
  for (const QRgb colour : file.palette) {
    info.append(static_cast<char>(qBlue(colour)));
    info.append(static_cast<char>(qGreen(colour)));
    info.append(static_cast<char>(qRed(colour)));
    if (file.headerBytes != 12) info.append('\0');
  }
  QByteArray head("BM");
  // Pixels start after the 14-byte file header and all of `info`: a 40-byte header with two
  // colours gives 14 + 40 + 8 = 62.
  const auto offset = static_cast<quint32>(14 + info.size());
  put32(head, static_cast<quint32>(offset + pixelBytes));
  put32(head, 0);
  put32(head, offset);
  return head + info;
}

QByteArray bmpBytes(const BmpFile& file) {
  return bmpHeaders(file, file.pixels.size()) + file.pixels;
}

QByteArray plainBmpRows(const QList<quint32>& values, int width, int bitsPerPixel) {
  const int height = static_cast<int>(values.size() / width);
  // Rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 12 bytes, 3 of them
  // padding.
  const int rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  QByteArray rows(static_cast<qsizetype>(rowBytes) * height, '\0');
  for (int y = 0; y < height; ++y) {
    auto* row =
        reinterpret_cast<quint8*>(rows.data()) + static_cast<qsizetype>(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const quint32 v = values[static_cast<qsizetype>(y) * width + x];
      if (bitsPerPixel < 8) {
        const int bit = x * bitsPerPixel;
        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        // A value wider than its pixel would spill into its neighbour.
        row[bit / 8] = static_cast<quint8>(row[bit / 8] | (v << (8 - bitsPerPixel - bit % 8)));
      } else {
        for (int b = 0; b < bitsPerPixel / 8; ++b) {
          row[x * bitsPerPixel / 8 + b] = static_cast<quint8>(v >> (8 * b));
        }
      }
    }
  }
  return rows;
}

QByteArray rleBmpRows(const QByteArray& indices, int width, int bitsPerIndex) {
  const int height = static_cast<int>(indices.size() / width);
  QByteArray out;
  auto at = [&](int x, int y) { return static_cast<quint8>(indices[y * width + x]); };
  for (int y = height - 1; y >= 0; --y) {
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 255 && at(x + run, y) == at(x, y)) ++run;
      // With fewer than three indices left in the row, even a single one goes out as a run, since
      // a literal stretch cannot be shorter than 3. The row 5 5 5 7 becomes 03 05, 01 07.
      if (run >= 2 || width - x < 3) {
        out.append(static_cast<char>(run));
        const int v = at(x, y);
        out.append(static_cast<char>(bitsPerIndex == 4 ? (v << 4) | v : v));
        x += run;
        continue;
      }
      // A stretch without repeats, as it is.
      int stretch = 1;
      // Stops before an index that starts a repeat, leaving it to the next run.
      while (x + stretch < width && stretch < 254 &&
             (x + stretch + 1 >= width || at(x + stretch, y) != at(x + stretch + 1, y))) {
        ++stretch;
      }
      // After a zero byte, counts 0 to 2 are commands, so a stretch needs at least 3. Row 1 2 2
      // stops at 1 and is raised to 3, which fits because at least three indices remain.
      stretch = std::max(stretch, 3);
      out.append('\0');
      out.append(static_cast<char>(stretch));
      QByteArray data;
      for (int i = 0; i < stretch; ++i) {
        const int v = at(x + i, y);
        if (bitsPerIndex == 8) {
          data.append(static_cast<char>(v));
        } else if (i % 2 == 0) {
          data.append(static_cast<char>(v << 4));
        } else {
          data[data.size() - 1] = static_cast<char>(data.back() | v);
        }
      }
      // Literal data must fill whole 16-bit words: five 4-bit indices take 3 bytes and one of
      // padding.
      if (data.size() % 2 == 1) data.append('\0');
      out.append(data);
      x += stretch;
    }
    // The row at y = 0 is written last and ends the bitmap; the others end a line. The explicit
    // length keeps the zero bytes.
    out.append(y == 0 ? QByteArray("\0\1", 2) : QByteArray("\0\0", 2));
  }
  return out;
}

// Codes below `clear` stand for single indices, so each index must be less than 1 << codeSize;
// `clear + 1` ends the data and new strings start at `clear + 2`. Empty input gives just the clear
// and end codes.
QByteArray gifLzwBlocks(const QByteArray& indices, int codeSize) {
  QByteArray codes;
  quint32 bits = 0;
  int bitCount = 0;
  const int clear = 1 << codeSize;
  int next = clear + 2;
  int width = codeSize + 1;
  auto put = [&](int code) {
    bits |= static_cast<quint32>(code) << bitCount;
    bitCount += width;
    while (bitCount >= 8) {
      codes.append(static_cast<char>(bits & 0xff));
      bits >>= 8;
      bitCount -= 8;
    }
  };
  // The code of each string seen so far, by the code of its prefix and its last index.
  std::vector<quint16> table(4096 * 256, 0);
  put(clear);
  int prefix = -1;
  for (const char c : indices) {
    const int index = static_cast<quint8>(c);
    if (prefix < 0) {
      prefix = index;
      continue;
    }
    // Zero can mean "not seen" because stored codes start at `clear + 2`.
    const quint16 known = table[static_cast<size_t>(prefix) * 256 + static_cast<size_t>(index)];
    if (known != 0) {
      prefix = known;
      continue;
    }
    put(prefix);
    if (next < 4096) {
      table[static_cast<size_t>(prefix) * 256 + static_cast<size_t>(index)] =
          static_cast<quint16>(next++);
      // A decoder adds each string one code later than this loop, so the width grows only once
      // code 1 << width has been given out. At code size 2, codes start 3 bits wide and go to 4
      // when string 8 is added.
      if (next > (1 << width) && width < 12) ++width;
    } else {
      // All 4096 codes are taken, so the clear code goes out at the old width before table and
      // width start again.
      put(clear);
      std::fill(table.begin(), table.end(), 0);
      next = clear + 2;
      width = codeSize + 1;
    }
    prefix = index;
  }
  if (prefix >= 0) put(prefix);
  put(clear + 1);
  if (bitCount > 0) codes.append(static_cast<char>(bits & 0xff));
  QByteArray blocks;
  // A length byte holds at most 255, so 600 bytes become blocks of 255, 255 and 90.
  for (qsizetype i = 0; i < codes.size(); i += 255) {
    const qsizetype n = std::min<qsizetype>(255, codes.size() - i);
    blocks.append(static_cast<char>(n));
    blocks.append(codes.mid(i, n));
  }
  blocks.append('\0');
  return blocks;
}

QByteArray gifBytes(const GifFile& file) {
  QByteArray out("GIF89a");
  put16(out, static_cast<quint32>(file.screen.width()));
  put16(out, static_cast<quint32>(file.screen.height()));
  auto putTable = [&](const QList<QRgb>& colours) {
    // Tables hold a power of two entries, so three colours are padded with one black.
    const int count = 2 << tableBits(colours.size());
    for (int i = 0; i < count; ++i) {
      const QRgb c = i < colours.size() ? colours[i] : 0;
      out.append(static_cast<char>(qRed(c)));
      out.append(static_cast<char>(qGreen(c)));
      out.append(static_cast<char>(qBlue(c)));
    }
  };
  out.append(static_cast<char>(file.global.isEmpty() ? 0 : 0xf0 | tableBits(file.global.size())));
  out.append(static_cast<char>(file.background));
  out.append('\0');
  if (!file.global.isEmpty()) putTable(file.global);
  // The transparent index has to come before the frame it applies to. The length is given because
  // the string contains zeros.
  if (file.transparent >= 0) {
    out.append("\x21\xf9\x04\x01\x00\x00", 6);
    out.append(static_cast<char>(file.transparent));
    out.append('\0');
  }
  out.append(static_cast<char>(0x2c));
  put16(out, static_cast<quint32>(file.frame.x()));
  put16(out, static_cast<quint32>(file.frame.y()));
  put16(out, static_cast<quint32>(file.frame.width()));
  put16(out, static_cast<quint32>(file.frame.height()));
  int flags = file.local.isEmpty() ? 0 : 0x80 | tableBits(file.local.size());
  if (file.interlaced) flags |= 0x40;
  out.append(static_cast<char>(flags));
  if (!file.local.isEmpty()) putTable(file.local);
  // GIF allows no code size below 2, so two colours still give 2, while 16 give 4 and 256 give 8.
  const int codeSize =
      file.codeSize > 0
          ? file.codeSize
          : std::max(2, tableBits(std::max(file.global.size(), file.local.size())) + 1);
  QByteArray indices = file.indices;
  if (file.interlaced) {
    indices.clear();
    const int w = file.frame.width();
    const int h = file.frame.height();
    const int start[] = {0, 4, 2, 1};
    const int step[] = {8, 8, 4, 2};
    // Four passes reorder the rows: a frame 8 high is stored as 0, 4, 2, 6, 1, 3, 5, 7.
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = start[pass]; y < h; y += step[pass]) indices.append(file.indices.mid(y * w, w));
    }
  }
  out.append(static_cast<char>(codeSize));
  out.append(gifLzwBlocks(indices, codeSize));
  out.append(static_cast<char>(0x3b));
  return out;
}

}  // namespace lullet::test
