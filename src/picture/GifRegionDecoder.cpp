#include "picture/GifRegionDecoder.h"

#include "picture/ByteStream.h"
#include "picture/GifLzwReader.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <vector>

namespace lullet {

namespace {

constexpr int kExtension = 0x21;
constexpr int kImage = 0x2c;
constexpr int kGraphicControl = 0xf9;
// What Qt's reader gives an index past the colour table, or the transparent one.
constexpr QRgb kPastTable = 0x00ffffff;

using Palette = std::array<QRgb, 256>;

int u16(const quint8* p) { return p[0] | (p[1] << 8); }

bool readTable(ByteStream& in, int flags, Palette& palette) {
  palette.fill(kPastTable);
  const int count = 2 << (flags & 7);
  for (int i = 0; i < count; ++i) {
    quint8 rgb[3];
    if (!in.read(rgb, 3)) return false;
    palette[static_cast<size_t>(i)] = qRgb(rgb[0], rgb[1], rgb[2]);
  }
  return true;
}

bool skipSubBlocks(ByteStream& in) {
  for (;;) {
    const int size = in.next();
    if (size < 0) return false;
    if (size == 0) return true;
    if (!in.skip(size)) return false;
  }
}

// The frame's rows, from its first frame row to its last, in the order the data keeps them.
class FrameRows {
 public:
  FrameRows(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
  // The next row of the frame, or -1 when all have come.
  int next() {
    if (!interlaced_) return row_ < height_ ? row_++ : -1;
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    while (pass_ < 4) {
      if (row_ < height_) {
        const int row = row_;
        row_ += kStep[pass_];
        return row;
      }
      if (++pass_ < 4) row_ = kStart[pass_];
    }
    return -1;
  }

 private:
  int height_;
  bool interlaced_;
  int pass_ = 0;
  int row_ = 0;
};

struct Frame {
  QRect area;  // on the screen
  bool interlaced = false;
  int codeSize = 0;
  bool transparent = false;
  Palette colours{};
};

// Reads up to the first frame's data: its place, colours and code size. Nullopt when the file
// has no frame or none of the kinds we read.
std::optional<Frame> readFrameHeader(ByteStream& in, const Palette* global, QRgb* background,
                                     int backgroundIndex) {
  Frame frame;
  int transparentIndex = -1;
  for (;;) {
    const int block = in.next();
    if (block == kImage) break;
    if (block != kExtension) return std::nullopt;  // the end, or damage: left to Qt
    const int label = in.next();
    if (label == kGraphicControl) {
      const int size = in.next();
      quint8 control[4];
      if (size < 4 || !in.read(control, 4) || !in.skip(size - 4)) return std::nullopt;
      transparentIndex = (control[0] & 1) != 0 ? control[3] : -1;
    }
    if (label < 0 || !skipSubBlocks(in)) return std::nullopt;
  }
  quint8 descriptor[9];
  if (!in.read(descriptor, 9)) return std::nullopt;
  frame.area =
      QRect(u16(descriptor), u16(descriptor + 2), u16(descriptor + 4), u16(descriptor + 6));
  frame.interlaced = (descriptor[8] & 0x40) != 0;
  if (frame.area.isEmpty()) return std::nullopt;
  const bool local = (descriptor[8] & 0x80) != 0;
  if (local) {
    if (!readTable(in, descriptor[8], frame.colours)) return std::nullopt;
  } else if (global != nullptr) {
    frame.colours = *global;
  } else {
    return std::nullopt;  // no colours at all: Qt makes something up
  }
  frame.codeSize = in.next();
  if (frame.codeSize < 2 || frame.codeSize > 8) return std::nullopt;
  frame.transparent = transparentIndex >= 0;
  if (frame.transparent) frame.colours[static_cast<size_t>(transparentIndex)] = kPastTable;
  // The screen around the frame, as Qt's reader shows it: transparent when the frame is, else the
  // background colour of the global table. Qt's reader leaves it unset when the frame has colours
  // of its own: black here.
  const bool coloured = !frame.transparent && !local && global != nullptr;
  *background = coloured ? (*global)[static_cast<size_t>(backgroundIndex)] : 0;
  return frame;
}

}  // namespace

std::optional<QImage> decodeGifRegion(QIODevice& device, const RegionRequest& request) {
  ByteStream in(device, 0);
  quint8 header[13];
  if (!in.read(header, 13)) return std::nullopt;
  const QByteArray signature(reinterpret_cast<const char*>(header), 6);
  if (signature != "GIF87a" && signature != "GIF89a") return std::nullopt;
  const QSize screen(u16(header + 6), u16(header + 8));
  if (screen != request.natural) return std::nullopt;
  Palette global{};
  const bool hasGlobal = (header[10] & 0x80) != 0;
  if (hasGlobal && !readTable(in, header[10], global)) return std::nullopt;
  QRgb background = 0;
  const std::optional<Frame> frame =
      readFrameHeader(in, hasGlobal ? &global : nullptr, &background, header[11]);
  if (!frame) return std::nullopt;

  const std::unique_ptr<RowSink> sink = makeRowSink(
      request, frame->transparent, frame->interlaced ? RowOrder::AnyOrder : RowOrder::TopDown);
  if (sink == nullptr) return std::nullopt;
  const QRect area = frame->area;
  const QRect shown = area.intersected(QRect(QPoint(0, 0), screen));
  // A screen row as it is before the frame's pixels are put in: background around the frame, 0
  // where the frame's data does not reach.
  std::vector<QRgb> blank(static_cast<size_t>(screen.width()), background);
  if (!shown.isEmpty()) {
    std::fill(blank.begin() + shown.left(), blank.begin() + shown.right() + 1, 0u);
  }
  const std::vector<QRgb> backgroundRow(static_cast<size_t>(screen.width()), background);
  std::vector<QRgb> row(static_cast<size_t>(screen.width()));
  std::vector<bool> given(static_cast<size_t>(screen.height()), false);
  auto give = [&](int y, const std::vector<QRgb>& pixels) {
    if (y < 0 || y >= screen.height() || given[static_cast<size_t>(y)]) return;
    given[static_cast<size_t>(y)] = true;
    if (sink->wantsRow(y)) sink->putRow(y, pixels.data() + sink->firstColumn());
  };
  auto emptyRow = [&](int y) -> const std::vector<QRgb>& {
    return y >= shown.top() && y <= shown.bottom() ? blank : backgroundRow;
  };
  for (int y = 0; y < std::min(area.top(), screen.height()); ++y) give(y, backgroundRow);

  GifLzwReader indices(in, frame->codeSize);
  std::vector<quint8> line(static_cast<size_t>(area.width()));
  FrameRows frameRows(area.height(), frame->interlaced);
  for (int frameRow = frameRows.next(); frameRow >= 0; frameRow = frameRows.next()) {
    const int got = indices.read(line.data(), area.width());
    const int y = area.top() + frameRow;
    if (got > 0 && y < screen.height() && sink->wantsRow(y)) {
      row = blank;
      const int columns = std::min(got, screen.width() - area.left());
      for (int x = 0; x < columns; ++x) {
        row[static_cast<size_t>(area.left()) + static_cast<size_t>(x)] =
            frame->colours[line[static_cast<size_t>(x)]];
      }
      give(y, row);
    }
    if (got < area.width()) break;
  }
  for (int y = 0; y < screen.height(); ++y) give(y, emptyRow(y));
  return sink->take();
}

}  // namespace lullet
