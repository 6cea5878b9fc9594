#pragma once

#include <QString>

namespace lullet::bench {

// A folder for the files the benchmarks make; removed when the run ends.
QString scratchFolder();

// A 6000 x 4000 photo-like JPEG (gradients and grain, so it compresses like a camera picture),
// made once per run.
QString photoJpeg();

// A 96 x 96 BMP tile, made once per run.
QString tileBmp();

// The folder that holds the WMF fixtures of the unit tests.
QString wmfFixtureFolder();

}  // namespace lullet::bench
