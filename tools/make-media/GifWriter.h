#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace media {

// A GIF89a file of one image: `indices` holds one palette index a pixel, row by row; the palette
// has 1 to 256 colours. The pixels are LZW-coded as GIF wants, with a clear code whenever the code
// table fills up.
QByteArray EncodeGif(int width, int height, const QList<QRgb>& palette, const QByteArray& indices);

// `image` reduced to at most 256 colours (a median-cut palette, then error diffusion, which keeps
// gradients free of bands) and written as a GIF89a file.
QByteArray GifFromImage(const QImage& image);

}  // namespace media
