#include "picture/GifLzwReader.h"

#include "picture/ByteStream.h"

namespace lullet {

namespace {
constexpr int kWidestCode = 12;
}

GifLzwReader::GifLzwReader(ByteStream& in, int minimumCodeSize)
    : in_(in), minimumCodeSize_(minimumCodeSize), clear_(1 << minimumCodeSize), end_(clear_ + 1) {
  for (int i = 0; i < clear_; ++i) {
    suffix_[static_cast<size_t>(i)] = static_cast<quint8>(i);
    first_[static_cast<size_t>(i)] = static_cast<quint8>(i);
  }
  restart();
}

void GifLzwReader::restart() {
  next_ = end_ + 1;
  width_ = minimumCodeSize_ + 1;
  previous_ = -1;
}

int GifLzwReader::nextCode() {
  while (bitCount_ < width_) {
    if (blockLeft_ == 0) {
      blockLeft_ = in_.next();
      if (blockLeft_ <= 0) return -1;  // the terminating empty block, or the file's end
    }
    const int byte = in_.next();
    if (byte < 0) return -1;
    --blockLeft_;
    bits_ |= static_cast<quint32>(byte) << bitCount_;
    bitCount_ += 8;
  }
  const int code = static_cast<int>(bits_ & ((1u << width_) - 1));
  bits_ >>= width_;
  bitCount_ -= width_;
  return code;
}

int GifLzwReader::read(quint8* out, int count) {
  int done = 0;
  while (done < count) {
    if (pendingCount_ > 0) {
      out[done++] = pending_[static_cast<size_t>(--pendingCount_)];
      continue;
    }
    if (ended_) break;
    const int code = nextCode();
    if (code < 0 || code == end_) {
      ended_ = true;
      break;
    }
    if (code == clear_) {
      restart();
      continue;
    }
    if (previous_ < 0 ? code >= clear_ : code > next_) {
      ended_ = true;  // a code that is not in the table yet
      break;
    }
    if (previous_ >= 0 && next_ < kCodes) {
      // The new entry: the previous string and the first index of this one (of the previous one
      // when this code is the entry being made).
      const auto entry = static_cast<size_t>(next_);
      const auto before = static_cast<size_t>(previous_);
      prefix_[entry] = static_cast<quint16>(previous_);
      suffix_[entry] = code == next_ ? first_[before] : first_[static_cast<size_t>(code)];
      first_[entry] = first_[before];
      ++next_;
      if (next_ == (1 << width_) && width_ < kWidestCode) ++width_;
    }
    for (int c = code; pendingCount_ < kCodes; c = prefix_[static_cast<size_t>(c)]) {
      pending_[static_cast<size_t>(pendingCount_++)] = suffix_[static_cast<size_t>(c)];
      if (c < clear_) break;
    }
    previous_ = code;
  }
  return done;
}

}  // namespace lullet
