#include "GifWriter.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace media {

namespace {

void put16(QByteArray& b, int v) {
  b.append(static_cast<char>(v & 0xFF));
  b.append(static_cast<char>((v >> 8) & 0xFF));
}

// Packs codes of varying width least significant bit first, into sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(QByteArray& out) : out_(out) {}

  void write(int code, int width) {
    bits_ |= static_cast<quint32>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      byte(static_cast<char>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }

  void finish() {
    if (count_ > 0) byte(static_cast<char>(bits_ & 0xFF));
    flushBlock();
    out_.append('\0');  // the empty sub-block that ends the image data
  }

 private:
  void byte(char c) {
    block_.append(c);
    if (block_.size() == 255) flushBlock();
  }
  void flushBlock() {
    if (block_.isEmpty()) return;
    out_.append(static_cast<char>(block_.size()));
    out_.append(block_);
    block_.clear();
  }

  QByteArray& out_;
  QByteArray block_;
  quint32 bits_ = 0;
  int count_ = 0;
};

void lzw(QByteArray& out, const QByteArray& indices, int minCodeSize) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  constexpr int kMaxCode = 4096;
  out.append(static_cast<char>(minCodeSize));
  CodeWriter writer(out);

  // The table maps a known string (its code) followed by one more index to the longer string.
  QHash<quint32, int> table;
  int width = minCodeSize + 1;
  int next = end + 1;
  auto reset = [&] {
    table.clear();
    width = minCodeSize + 1;
    next = end + 1;
  };

  writer.write(clear, width);
  int current = -1;
  for (char c : indices) {
    const int index = static_cast<uchar>(c);
    if (current < 0) {
      current = index;
      continue;
    }
    const quint32 key = (static_cast<quint32>(current) << 8) | static_cast<quint32>(index);
    const auto found = table.constFind(key);
    if (found != table.constEnd()) {
      current = *found;
      continue;
    }
    writer.write(current, width);
    if (next < kMaxCode) {
      table.insert(key, next++);
      // The decoder adds its entry one code later, so it widens when `next` passes 2^width.
      if (next > (1 << width) && width < 12) ++width;
    } else {
      writer.write(clear, width);
      reset();
    }
    current = index;
  }
  if (current >= 0) writer.write(current, width);
  writer.write(end, width);
  writer.finish();
}

// A box of colours for the median cut, as a range [begin, end) of the colour list.
struct Box {
  int begin;
  int end;
};

struct Counted {
  QRgb rgb;
  int count;
};

int channel(QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); }

QList<QRgb> medianCut(std::vector<Counted>& colours, int wanted) {
  std::vector<Box> boxes{{0, static_cast<int>(colours.size())}};
  auto spread = [&](const Box& b, int& widest) {
    int best = -1;
    for (int k = 0; k < 3; ++k) {
      int lo = 255, hi = 0;
      for (int i = b.begin; i < b.end; ++i) {
        lo = std::min(lo, channel(colours[static_cast<size_t>(i)].rgb, k));
        hi = std::max(hi, channel(colours[static_cast<size_t>(i)].rgb, k));
      }
      if (hi - lo > best) {
        best = hi - lo;
        widest = k;
      }
    }
    return best;
  };
  while (static_cast<int>(boxes.size()) < wanted) {
    // Split the box with the widest range of any channel at its pixel-weighted median.
    int chosen = -1, chosenChannel = 0, chosenSpread = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].end - boxes[b].begin < 2) continue;
      int k = 0;
      const int s = spread(boxes[b], k);
      if (s > chosenSpread) {
        chosen = static_cast<int>(b);
        chosenChannel = k;
        chosenSpread = s;
      }
    }
    if (chosen < 0) break;
    Box box = boxes[static_cast<size_t>(chosen)];
    auto first = colours.begin() + box.begin;
    auto last = colours.begin() + box.end;
    std::sort(first, last, [&](const Counted& a, const Counted& b) {
      return channel(a.rgb, chosenChannel) < channel(b.rgb, chosenChannel);
    });
    qint64 total = 0;
    for (auto it = first; it != last; ++it) total += it->count;
    qint64 running = 0;
    int split = box.begin + 1;
    for (int i = box.begin; i < box.end - 1; ++i) {
      running += colours[static_cast<size_t>(i)].count;
      split = i + 1;
      if (running * 2 >= total) break;
    }
    boxes[static_cast<size_t>(chosen)] = {box.begin, split};
    boxes.push_back({split, box.end});
  }

  QList<QRgb> palette;
  for (const Box& b : boxes) {
    qint64 r = 0, g = 0, bl = 0, n = 0;
    for (int i = b.begin; i < b.end; ++i) {
      const Counted& c = colours[static_cast<size_t>(i)];
      r += qRed(c.rgb) * qint64{c.count};
      g += qGreen(c.rgb) * qint64{c.count};
      bl += qBlue(c.rgb) * qint64{c.count};
      n += c.count;
    }
    palette.append(qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                        static_cast<int>((bl + n / 2) / n)));
  }
  return palette;
}

int nearest(const QList<QRgb>& palette, int r, int g, int b) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < palette.size(); ++i) {
    const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
    const int d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

QByteArray EncodeGif(int width, int height, const QList<QRgb>& palette, const QByteArray& indices) {
  // The colour table has 2^n entries; unused ones stay black.
  int bits = 1;
  while ((1 << bits) < palette.size()) ++bits;
  QByteArray gif("GIF89a");
  put16(gif, width);
  put16(gif, height);
  gif.append(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1)));
  gif.append('\0');  // background colour index
  gif.append('\0');  // square pixels
  for (int i = 0; i < (1 << bits); ++i) {
    const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
    gif.append(static_cast<char>(qRed(c)));
    gif.append(static_cast<char>(qGreen(c)));
    gif.append(static_cast<char>(qBlue(c)));
  }
  gif.append(',');
  put16(gif, 0);
  put16(gif, 0);
  put16(gif, width);
  put16(gif, height);
  gif.append('\0');  // no local colour table, not interlaced
  lzw(gif, indices, std::max(2, bits));
  gif.append(';');
  return gif;
}

QByteArray GifFromImage(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) ++counts[line[x] | 0xFF000000u];
  }
  std::vector<Counted> colours;
  colours.reserve(static_cast<size_t>(counts.size()));
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) colours.push_back({it.key(), *it});
  // QHash's order varies between runs; the palette must not.
  std::sort(colours.begin(), colours.end(),
            [](const Counted& a, const Counted& b) { return a.rgb < b.rgb; });
  const QList<QRgb> palette = medianCut(colours, 256);

  // Floyd-Steinberg error diffusion, the rows in turn left to right and right to left: what one
  // pixel's colour misses is carried to its neighbours, so every stretch of a gradient averages
  // out to its own colour, however far apart the palette's colours lie, and shows no bands.
  const int width = image.width();
  QHash<quint32, uchar> memo;
  QByteArray indices(qsizetype{width} * image.height(), '\0');
  // Errors in sixteenths, three channels a pixel, with a pixel to spare at either end.
  std::vector<int> here(static_cast<size_t>(3 * (width + 2)), 0);
  std::vector<int> below(here.size(), 0);
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const bool forward = y % 2 == 0;
    const int step = forward ? 1 : -1;
    for (int i = 0; i < width; ++i) {
      const int x = forward ? i : width - 1 - i;
      const size_t at = static_cast<size_t>(3 * (x + 1));
      int wanted[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
      for (size_t k = 0; k < 3; ++k) {
        wanted[k] =
            std::clamp(wanted[k] + (here[at + k] + 8 * (here[at + k] > 0 ? 1 : -1)) / 16, 0, 255);
      }
      const quint32 key = (static_cast<quint32>(wanted[0]) << 16) |
                          (static_cast<quint32>(wanted[1]) << 8) | static_cast<quint32>(wanted[2]);
      auto found = memo.constFind(key);
      uchar index;
      if (found != memo.constEnd()) {
        index = *found;
      } else {
        index = static_cast<uchar>(nearest(palette, wanted[0], wanted[1], wanted[2]));
        memo.insert(key, index);
      }
      indices[qsizetype{y} * width + x] = static_cast<char>(index);
      const QRgb got = palette[index];
      const int missed[3] = {wanted[0] - qRed(got), wanted[1] - qGreen(got),
                             wanted[2] - qBlue(got)};
      const size_t ahead = static_cast<size_t>(3 * (x + 1 + step));
      const size_t behind = static_cast<size_t>(3 * (x + 1 - step));
      for (size_t k = 0; k < 3; ++k) {
        here[ahead + k] += missed[k] * 7;
        below[behind + k] += missed[k] * 3;
        below[at + k] += missed[k] * 5;
        below[ahead + k] += missed[k] * 1;
      }
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), 0);
  }
  return EncodeGif(image.width(), image.height(), palette, indices);
}

}  // namespace media
