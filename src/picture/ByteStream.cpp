/*
 * Serves a file's bytes in order from a refilled buffer; read and skip both go through next, which
 * alone moves at_ forward.
 */
#include "picture/ByteStream.h"

#include <QIODevice>

namespace lullet {

namespace {
constexpr size_t kBufferBytes = size_t{64} * 1024;
}

ByteStream::ByteStream(QIODevice& device, qint64 offset)
    : device_(device), offset_(offset), buffer_(kBufferBytes) {}

bool ByteStream::refill() {
  // Seeking to offset_ at each refill keeps the stream right even if the device was moved in
  // between.
  if (offset_ < 0 || offset_ >= device_.size() || !device_.seek(offset_)) return false;
  const qint64 n =
      device_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<qint64>(buffer_.size()));
  if (n <= 0) return false;
  offset_ += n;
  at_ = 0;
  end_ = static_cast<size_t>(n);
  return true;
}

int ByteStream::next() {
  // Both positions start at 0, so the first call fills the buffer.
  if (at_ == end_ && !refill()) return -1;
  return buffer_[at_++];
}

bool ByteStream::read(quint8* out, int size) {
  for (int i = 0; i < size; ++i) {
    const int byte = next();
    if (byte < 0) return false;
    out[i] = static_cast<quint8>(byte);
  }
  return true;
}

bool ByteStream::skip(int size) {
  for (int i = 0; i < size; ++i) {
    if (next() < 0) return false;
  }
  return true;
}

}  // namespace lullet
