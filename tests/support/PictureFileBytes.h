#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QSize>

// Picture files made by hand, byte by byte, for the kinds Qt cannot write: run-length coded,
// 16-bit and old-header BMP files, and GIF files of every kind.
namespace lullet::test {

struct BmpFile {
  int headerBytes = 40;  // 12 (the old core header), 40, 108 or 124
  int width = 0;
  int height = 0;  // negative: rows kept top-down
  int bitsPerPixel = 24;
  int compression = 0;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
  QList<QRgb> palette;
  int colours = -1;      // the header's count of colours; -1: the palette's size
  QList<quint32> masks;  // red, green, blue, alpha: in the header from 108 bytes, after it at 40
  QByteArray pixels;
};

// The file's headers and palette, for `pixelBytes` bytes of pixels after them.
QByteArray bmpHeaders(const BmpFile& file, qint64 pixelBytes);
QByteArray bmpBytes(const BmpFile& file);
// Rows of `bitsPerPixel`-bit values (palette indices or packed pixels), each padded to 4 bytes,
// kept bottom-up: `values` lists them top-down, `width` a row.
QByteArray plainBmpRows(const QList<quint32>& values, int width, int bitsPerPixel);
// Run-length codes (8 or 4 bits an index) of index rows listed top-down, kept bottom-up: runs
// where an index repeats, stretches as they are where it does not.
QByteArray rleBmpRows(const QByteArray& indices, int width, int bitsPerIndex);

struct GifFile {
  QSize screen;
  QList<QRgb> global;  // no global table when empty
  int background = 0;
  QRect frame;
  QList<QRgb> local;  // no local table when empty
  bool interlaced = false;
  int transparent = -1;  // the transparent index, or none
  int codeSize = 0;      // 0: what the tables need
  QByteArray indices;    // the frame's rows, top-down (put in interlaced order when asked)
};

// LZW codes of `indices` in data sub-blocks, ended by the empty block.
QByteArray gifLzwBlocks(const QByteArray& indices, int codeSize);
QByteArray gifBytes(const GifFile& file);

}  // namespace lullet::test
