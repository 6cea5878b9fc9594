#pragma once

#include <QtGlobal>

#include <array>

namespace lullet {

class ByteStream;

// Decodes the LZW-coded indices of a GIF image as they are asked for, from the data sub-blocks
// that follow its minimum code size, holding only the code table.
class GifLzwReader {
 public:
  // `minimumCodeSize` from 2 to 8.
  GifLzwReader(ByteStream& in, int minimumCodeSize);

  // Up to `count` more indices into `out`: fewer once the data ends, is cut short, or holds a
  // code the table does not have yet (damaged), after which it gives no more.
  int read(quint8* out, int count);

 private:
  int nextCode();
  void restart();

  static constexpr int kCodes = 4096;

  ByteStream& in_;
  int minimumCodeSize_;
  int clear_;
  int end_;
  int next_ = 0;
  int width_ = 0;
  int previous_ = -1;
  bool ended_ = false;
  int blockLeft_ = 0;
  quint32 bits_ = 0;
  int bitCount_ = 0;
  std::array<quint16, kCodes> prefix_{};
  std::array<quint8, kCodes> suffix_{};
  std::array<quint8, kCodes> first_{};
  // The string of the last code, last index first, still to be given.
  std::array<quint8, kCodes> pending_{};
  int pendingCount_ = 0;
};

}  // namespace lullet
