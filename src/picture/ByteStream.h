#pragma once

#include <QtGlobal>

#include <vector>

class QIODevice;

namespace lullet {

// Reads a file from a given offset on, in order, through a small buffer: for data that can only
// be read in order (compressed rows), without ever holding more than the buffer.
class ByteStream {
 public:
  ByteStream(QIODevice& device, qint64 offset);

  // The next byte, or -1 at the end of the file or on a read error.
  int next();
  // Reads `size` bytes into `out`; false when the file ends first.
  bool read(quint8* out, int size);
  // Skips `size` bytes; false when the file ends first.
  bool skip(int size);

 private:
  bool refill();

  QIODevice& device_;
  qint64 offset_;
  std::vector<quint8> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
};

}  // namespace lullet
