/*
 * Helpers shared by the metafile tests: they load a fixture, play it onto a grey image and compare
 * colours.
 */
#pragma once

#include "wmf/Metafile.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdlib>

namespace lullet::wmf::test {

// What the player leaves alone shows as this grey.
inline constexpr QRgb kUntouched = 0xFF808080;

// LULLET_WMF_FIXTURES must be a string literal, as it is joined to the slash at compile time. A
// file that cannot be opened gives an empty array, so callers notice it only through a later
// check.
inline QByteArray readFixture(const QString& name) {
  QFile file(QStringLiteral(LULLET_WMF_FIXTURES "/") + name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline QImage render(const Metafile& file, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(kUntouched);
  QPainter painter(&image);
  // The target rectangle is the whole image, so `size` also sets the scale.
  file.play(painter, QRectF(QPointF(0, 0), size));
  painter.end();
  return image;
}

// Same colour family: every channel within `tolerance`.
inline bool near(QRgb actual, QRgb expected, int tolerance = 40) {
  return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
         std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
         std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

inline QString describe(QRgb c) {
  return QStringLiteral("rgb(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

}  // namespace lullet::wmf::test
