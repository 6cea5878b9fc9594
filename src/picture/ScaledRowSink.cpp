/*
 * Shrinks a picture while its rows arrive, holding just the result and one or two rows of channel
 * sums. Each wanted row is first spread over the output columns with weights fixed at
 * construction. Ordered rows then gather in a running sum that is written out and cleared whenever
 * an output row is full; rows in any order are written at once. take() closes an output row left
 * partly filled.
 */
#include "picture/ScaledRowSink.h"

#include <algorithm>
#include <cmath>

namespace lullet {

namespace {

// Output pixels from channel sums (alpha, red, green, blue) each `divisor` times too large.
void writeAverages(QRgb* line, int width, const float* sums, double divisor, bool hasAlpha) {
  const auto scale = static_cast<float>(1.0 / divisor);
  for (int x = 0; x < width; ++x) {
    const float* s = sums + static_cast<ptrdiff_t>(x) * 4;
    auto channel = [&](int c) {
      return std::min(255, static_cast<int>(std::lround(s[c] * scale)));
    };
    line[x] = qRgba(channel(1), channel(2), channel(3), hasAlpha ? channel(0) : 255);
  }
}

}  // namespace

ScaledRowSink::ScaledRowSink(const QSize& natural, const QSize& scaledTo, bool hasAlpha,
                             RowOrder order)
    : natural_(natural),
      size_(scaledTo),
      hasAlpha_(hasAlpha),
      order_(order),
      image_(scaledTo, hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) {
  // The tables stay empty in this case; the null test in wantsRow keeps putRow from indexing them.
  if (image_.isNull()) return;
  image_.fill(hasAlpha ? 0x00000000u : 0xff000000u);
  const qint64 w = size_.width();
  const qint64 sourceWidth = natural_.width();
  outColumn_.resize(static_cast<size_t>(sourceWidth));
  share_.resize(static_cast<size_t>(sourceWidth));
  for (qint64 x = 0; x < sourceWidth; ++x) {
    const qint64 start = x * w;
    const qint64 column = start / sourceWidth;
    outColumn_[static_cast<size_t>(x)] = static_cast<int>(column);
    // Scaling 5 columns to 2, column 2 covers units 4 to 6 and output column 0 ends at 5, so one
    // unit goes to each side.
    share_[static_cast<size_t>(x)] =
        static_cast<int>(std::min(start + w, (column + 1) * sourceWidth) - start);
  }
  // One column more than the output, because sumAcross writes a zero remainder past the last one.
  across_.assign(static_cast<size_t>(w + 1) * 4, 0.0f);
  if (order_ == RowOrder::AnyOrder) {
    nearestFor_.assign(static_cast<size_t>(natural_.height()), -1);
    for (qint64 row = 0; row < size_.height(); ++row) {
      // For 5 rows to 2 the centres are rows 1 and 3. With no enlargement, two output rows never
      // share a source row.
      const qint64 centre = (2 * row + 1) * natural_.height() / (2 * qint64{size_.height()});
      nearestFor_[static_cast<size_t>(centre)] = static_cast<int>(row);
    }
  } else {
    down_.assign(static_cast<size_t>(w) * 4, 0.0f);
  }
}

bool ScaledRowSink::wantsRow(int y) const {
  if (image_.isNull() || y < 0 || y >= natural_.height()) return false;
  if (order_ == RowOrder::AnyOrder) return nearestFor_[static_cast<size_t>(y)] >= 0;
  return true;
}

void ScaledRowSink::sumAcross(const QRgb* pixels) {
  std::fill(across_.begin(), across_.end(), 0.0f);
  const float w = static_cast<float>(size_.width());
  for (int x = 0; x < natural_.width(); ++x) {
    // Premultiplied before summing, so a transparent pixel adds no colour to the average.
    const QRgb p = keptPixel(pixels[x], hasAlpha_);
    const float channels[4] = {static_cast<float>(qAlpha(p)), static_cast<float>(qRed(p)),
                               static_cast<float>(qGreen(p)), static_cast<float>(qBlue(p))};
    const auto at = static_cast<size_t>(x);
    float* sum = &across_[static_cast<size_t>(outColumn_[at]) * 4];
    const auto first = static_cast<float>(share_[at]);
    const float rest = w - first;  // into the next column, which is there to take a 0
    for (int c = 0; c < 4; ++c) {
      sum[c] += channels[c] * first;
      sum[4 + c] += channels[c] * rest;
    }
  }
}

void ScaledRowSink::addDown(quint64 weight) {
  const auto w = static_cast<float>(weight);
  float* down = down_.data();
  const float* across = across_.data();
  for (size_t i = 0; i < down_.size(); ++i) down[i] += w * across[i];
}

void ScaledRowSink::finishOutputRow() {
  const int row = order_ == RowOrder::TopDown ? outRow_ : size_.height() - 1 - outRow_;
  writeAverages(reinterpret_cast<QRgb*>(image_.scanLine(row)), size_.width(), down_.data(),
                static_cast<double>(natural_.width()) * natural_.height(), hasAlpha_);
  // Must be cleared before putRow adds the rest of a straddling row, which belongs to the next
  // output row.
  std::fill(down_.begin(), down_.end(), 0.0f);
  ++outRow_;
}

void ScaledRowSink::putRow(int y, const QRgb* pixels) {
  if (!wantsRow(y)) return;
  if (order_ == RowOrder::AnyOrder) {
    sumAcross(pixels);
    const int row = nearestFor_[static_cast<size_t>(y)];
    writeAverages(reinterpret_cast<QRgb*>(image_.scanLine(row)), size_.width(), across_.data(),
                  static_cast<double>(natural_.width()), hasAlpha_);
    return;
  }
  // Counted in the order rows come, source row t covers [t * h, (t + 1) * h) and output row k
  // covers [k * H, (k + 1) * H): whole numbers, so the weights are exact.
  const int t = order_ == RowOrder::TopDown ? y : natural_.height() - 1 - y;
  // Rows must come without gaps: one out of turn is dropped, as are those after it until the
  // expected row arrives.
  if (t != nextRow_ || outRow_ >= size_.height()) return;
  ++nextRow_;
  sumAcross(pixels);
  const qint64 h = size_.height();
  const qint64 start = t * h;
  const qint64 end = start + h;
  const qint64 boundary = (outRow_ + 1) * static_cast<qint64>(natural_.height());
  if (end < boundary) {
    addDown(static_cast<quint64>(h));
    return;
  }
  // With 5 rows to 2, row 2 covers 4 to 6 across the boundary at 5: weight 1 finishes output row 0
  // and weight 1 starts the next. As h is at most the natural height, a row crosses one boundary
  // at most.
  addDown(static_cast<quint64>(boundary - start));
  finishOutputRow();
  if (end > boundary) addDown(static_cast<quint64>(end - boundary));
}

QImage ScaledRowSink::take() {
  // Rows never given count as 0 in the output row they fall in.
  if (order_ != RowOrder::AnyOrder && !image_.isNull() && outRow_ < size_.height()) {
    finishOutputRow();
  }
  // Leaves image_ null, so rows put after this are ignored.
  return std::move(image_);
}

}  // namespace lullet
