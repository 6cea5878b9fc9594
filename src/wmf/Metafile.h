#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace lullet::wmf {

// A Windows Metafile (.wmf) held in memory, checked whole when parsed and drawn by playing its
// records onto a QPainter.
class Metafile {
 public:
  // Parses and validates the whole file. Returns nullopt, with a short reason in *why, for
  // anything that is not a well-formed metafile: truncated, zero-size, a bad header, records that
  // overrun the file or claim more than they hold, too many records, absurd sizes. Time and memory
  // stay bounded on any input.
  static std::optional<Metafile> parse(const QByteArray& bytes, QString* why = nullptr);

  // The natural size in HIMETRIC (0.01 mm). From the placeable header: (right - left) * 2540 /
  // unitsPerInch, and likewise the height. A file without one is sized by its first
  // SETWINDOWEXT, taken as twips (1440 units per inch), the unit that programs writing such files
  // used for pictures meant to be placed.
  QSize naturalSizeHimetric() const { return naturalSize_; }

  // Plays the records onto `painter`, the picture's frame filling `target` (in the painter's
  // coordinates). Drawing stays inside `target`; the painter's state is left as it was.
  void play(QPainter& painter, const QRectF& target) const;

 private:
  struct RecordRef {
    quint16 function;
    qsizetype offset;  // of the parameters
    qsizetype size;    // in bytes
  };

  Metafile() = default;

  QByteArray bytes_;
  std::vector<RecordRef> records_;
  QRectF frame_;
  double frameUnitsPerInch_ = 1440;
  int objectCount_ = 0;
  QSize naturalSize_;
};

}  // namespace lullet::wmf
