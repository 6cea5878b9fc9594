#pragma once

class QIODevice;

namespace lullet {

struct BmpLayout;
class RowSink;

// Decodes run-length coded rows (RLE8 or RLE4) in the order the file keeps them, handing every row
// to the sink: a pixel the codes skip, or that comes after damaged or missing data, is 0 (black).
// Runs past the end of a row are cut there, as Qt's reader cuts them.
void readRleRows(QIODevice& device, const BmpLayout& layout, RowSink& sink);

}  // namespace lullet
