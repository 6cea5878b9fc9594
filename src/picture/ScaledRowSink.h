#pragma once

#include "picture/RowSink.h"

#include <vector>

namespace lullet {

// Scales the whole picture down as its rows come. Rows given top-down or bottom-up are averaged
// over the area each output pixel covers (what Qt's smooth scaling does); rows in any order (an
// interlaced GIF) give each output row the source row nearest its centre, averaged across only,
// since averaging down would hold a sum for every output row at once.
class ScaledRowSink final : public RowSink {
 public:
  ScaledRowSink(const QSize& natural, const QSize& scaledTo, bool hasAlpha, RowOrder order);

  int firstColumn() const override { return 0; }
  int columns() const override { return natural_.width(); }
  bool wantsRow(int y) const override;
  void putRow(int y, const QRgb* pixels) override;
  QImage take() override;

 private:
  void sumAcross(const QRgb* pixels);
  void addDown(quint64 weight);
  void finishOutputRow();

  QSize natural_;
  QSize size_;
  bool hasAlpha_;
  RowOrder order_;
  QImage image_;
  // For each source column: the output column it falls in first, and how much of it goes there
  // (the rest goes to the next). A source column is `size_.width()` units wide, an output column
  // `natural_.width()`.
  std::vector<int> outColumn_;
  std::vector<int> share_;
  // A source row summed across into output columns, 4 channels each: whole numbers below 2^24,
  // so exact in a float.
  std::vector<float> across_;
  // Averaging down: the sums of the output row being made, which source row comes next (counted
  // in the order rows come) and which output row that is.
  std::vector<float> down_;
  int nextRow_ = 0;
  int outRow_ = 0;
  // Any order: for each source row, the output row it gives, or -1.
  std::vector<int> nearestFor_;
};

}  // namespace lullet
