#include "picture/BmpRleRows.h"

#include "picture/BmpLayout.h"
#include "picture/ByteStream.h"
#include "picture/RowSink.h"

#include <algorithm>
#include <vector>

namespace lullet {

namespace {

// The row being decoded and where it goes: rows are counted in the order the file keeps them.
class RleRows {
 public:
  RleRows(const BmpLayout& layout, RowSink& sink)
      : layout_(layout), sink_(sink), row_(static_cast<size_t>(layout.width), 0u) {}

  bool done() const { return stored_ >= layout_.height; }
  void put(int index) {
    if (x_ < layout_.width)
      row_[static_cast<size_t>(x_)] = layout_.palette[static_cast<size_t>(index)];
    ++x_;
  }
  void moveRight(int columns) { x_ += columns; }
  // Ends the row, and `more` rows after it untouched.
  void nextRows(int more) {
    for (int i = 0; i <= more && !done(); ++i) {
      const int y = layout_.topDown ? stored_ : layout_.height - 1 - stored_;
      if (sink_.wantsRow(y)) {
        sink_.putRow(y, row_.data() + sink_.firstColumn());
      }
      std::fill(row_.begin(), row_.end(), 0u);
      ++stored_;
    }
  }
  void endOfRow() {
    nextRows(0);
    x_ = 0;
  }
  // The file's end: the rows left are given as they are.
  void finish() { nextRows(layout_.height); }

 private:
  const BmpLayout& layout_;
  RowSink& sink_;
  std::vector<QRgb> row_;
  int stored_ = 0;
  int x_ = 0;
};

enum Escape { kEndOfRow = 0, kEndOfPicture = 1, kMove = 2 };

}  // namespace

void readRleRows(QIODevice& device, const BmpLayout& layout, RowSink& sink) {
  const bool fourBits = layout.coding == BmpLayout::Coding::Rle4;
  ByteStream in(device, layout.pixelOffset);
  RleRows rows(layout, sink);
  while (!rows.done()) {
    const int count = in.next();
    const int value = in.next();
    if (count < 0 || value < 0) break;
    if (count > 0) {  // a run of one index, or of two taking turns
      for (int i = 0; i < count; ++i) {
        rows.put(fourBits ? (i % 2 == 0 ? value >> 4 : value & 0x0f) : value);
      }
    } else if (value == kEndOfRow) {
      rows.endOfRow();
    } else if (value == kEndOfPicture) {
      break;
    } else if (value == kMove) {
      const int right = in.next();
      const int down = in.next();
      if (right < 0 || down < 0) break;
      rows.moveRight(right);
      if (down > 0) rows.nextRows(down - 1);
    } else {  // `value` indices as they are, padded to a whole number of 16-bit words
      const int bytes = fourBits ? (value + 1) / 2 : value;
      bool complete = true;
      for (int i = 0; i < bytes && complete; ++i) {
        const int byte = in.next();
        complete = byte >= 0;
        if (!complete) break;
        if (fourBits) {
          rows.put(byte >> 4);
          if (2 * i + 1 < value) rows.put(byte & 0x0f);
        } else {
          rows.put(byte);
        }
      }
      if (!complete || (bytes % 2 == 1 && in.next() < 0)) break;
    }
  }
  rows.finish();
}

}  // namespace lullet
