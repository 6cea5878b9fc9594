// Usage: wmf_bench [file.wmf ...]   (default: the unit tests' fixtures)
// Renders each file at 1280 x 1024, as a rest screen would, and prints the best and median times
// of parsing and of playing over a number of runs.

#include "wmf/Metafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 20;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's list in run order. The list must not be empty. For
// an even count this is the upper of the two middle values: 20 runs give index 10, the eleventh
// smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void bench(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::printf("%-32s cannot read\n", qPrintable(QFileInfo(path).fileName()));
    return;
  }
  // Read once, before any clock starts, so disk time stays out of both figures.
  const QByteArray bytes = file.readAll();
  std::vector<double> parse;
  std::vector<double> play;
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (int run = 0; run < kRuns; ++run) {
    const Clock::time_point start = Clock::now();
    QString why;
    const std::optional<lullet::wmf::Metafile> metafile = lullet::wmf::Metafile::parse(bytes, &why);
    // Stopped before the result is checked, so the figure covers parsing alone. A refused file
    // returns in its first run and gets no line of times.
    parse.push_back(millisecondsSince(start));
    if (!metafile) {
      std::printf("%-32s refused: %s\n", qPrintable(QFileInfo(path).fileName()), qPrintable(why));
      return;
    }
    // Done between the two timed stretches: each run plays onto the same plain white, and the fill
    // is not counted.
    image.fill(Qt::white);
    const Clock::time_point drawn = Clock::now();
    QPainter painter(&image);
    metafile->play(painter, QRectF(0, 0, kWidth, kHeight));
    // Ends painting before the clock is read, so whatever the painter still has to finish counts
    // as playing.
    painter.end();
    play.push_back(millisecondsSince(drawn));
  }
  std::printf("%-32s %8lld bytes  parse %7.3f ms (best %7.3f)  play %7.2f ms (best %7.2f)\n",
              qPrintable(QFileInfo(path).fileName()), static_cast<long long>(bytes.size()),
              median(parse), *std::min_element(parse.begin(), parse.end()), median(play),
              *std::min_element(play.begin(), play.end()));
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before anything is painted, since Qt needs it for fonts. The first argument,
  // dropped below, is the program's own name.
  QGuiApplication app(argc, argv);
  QStringList paths = QCoreApplication::arguments().mid(1);
  if (paths.isEmpty()) {
    const QDir fixtures(QStringLiteral(LULLET_WMF_FIXTURES));
    for (const QString& name : fixtures.entryList({QStringLiteral("*.wmf")}, QDir::Files)) {
      paths << fixtures.filePath(name);
    }
  }
  std::printf("median and best of %d runs at %d x %d\n", kRuns, kWidth, kHeight);
  for (const QString& path : paths) bench(path);
  return 0;
}
