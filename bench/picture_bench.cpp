// Pictures: a 24-megapixel photo loaded and drawn into the rest screen's centred box, BMP and GIF
// pictures far larger than the screen decoded for it (with the growth of the peak RSS each
// decode makes), the bundled pictures decoded for a screen, and every WMF fixture parsed and
// played.
#include "BenchSupport.h"
#include "picture/Picture.h"
#include "platform/Units.h"
#include "restscreen/RestScreenRules.h"
#include "support/PictureFileBytes.h"
#include "wmf/Metafile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

using namespace lullet;

namespace {

// LoadPicture, then the one draw that decodes it, into the box the rest screen gives it on a
// screen of range(0) x range(1) pixels at 96 dpi (the photo is larger than the screen, so the box
// reaches past every edge and the screen shows its middle).
void BM_LoadAndDrawPhoto(benchmark::State& run) {
  const QString path = bench::photoJpeg();
  const QSize screen(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)));
  const Units units(96, 96);
  QImage frame(screen, QImage::Format_RGB32);
  for (auto _ : run) {
    const Picture picture = Picture::LoadPicture(path);
    const ImageBox box =
        CentredImageBox(units.twipsX(screen.width()), units.twipsY(screen.height()),
                        picture.Width(), picture.Height());
    QPainter painter(&frame);
    // What the rest screen's image control paints: the box, as far as the screen shows it.
    picture.draw(painter, QRectF(units.rect(box.left, box.top, box.width, box.height)),
                 QRectF(frame.rect()));
  }
}
BENCHMARK(BM_LoadAndDrawPhoto)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

const QSize kScreen(1920, 1080);

// An 8000 x 8000 24-bit BMP of gradients, written row by row.
QString bigBmp() {
  static const QString path = [] {
    const int side = 8000;
    test::BmpFile file;
    file.width = side;
    file.height = side;
    const qint64 rowBytes = (qint64{side} * 3 + 3) / 4 * 4;
    QString name = bench::scratchFolder() + QStringLiteral("/big.bmp");
    QFile out(name);
    if (!out.open(QIODevice::WriteOnly)) std::abort();
    out.write(test::bmpHeaders(file, rowBytes * side));
    QByteArray row(rowBytes, '\0');
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const qsizetype at = qsizetype{3} * x;
        row[at] = static_cast<char>(x / 32);
        row[at + 1] = static_cast<char>(y / 32);
        row[at + 2] = static_cast<char>((x + y) / 64);
      }
      out.write(row);
    }
    return name;
  }();
  return path;
}

// A 3000 x 2000 GIF of 256 colours.
QString bigGif() {
  static const QString path = [] {
    test::GifFile file;
    file.screen = QSize(3000, 2000);
    file.frame = QRect(QPoint(0, 0), file.screen);
    for (int i = 0; i < 256; ++i) file.global.append(qRgb(i, 255 - i, (i * 7) % 256));
    file.indices.resize(qsizetype{3000} * 2000);
    for (int y = 0; y < 2000; ++y) {
      for (int x = 0; x < 3000; ++x) {
        file.indices[qsizetype{y} * 3000 + x] = static_cast<char>((x / 12 + y / 8) % 256);
      }
    }
    QString name = bench::scratchFolder() + QStringLiteral("/big.gif");
    QFile out(name);
    if (!out.open(QIODevice::WriteOnly) || out.write(test::gifBytes(file)) < 0) std::abort();
    return name;
  }();
  return path;
}

// A "Vm...:" figure of /proc/self/status, in KiB.
qint64 statusKiB(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(field.size()).simplified().split(' ')[0].toLongLong();
  }
  return 0;
}

// Resets the peak RSS to the RSS now (Linux: writing 5 to clear_refs), and gives that RSS.
qint64 resetPeakKiB() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
  return statusKiB("VmRSS:");
}

// Loads the picture and draws it on the screen: centred at its own size (range(0) == 0), where
// only the screen's part is decoded, or scaled down to the screen's height. peak_rss_MiB is how
// far the peak RSS rose above the RSS before a decode; run one case a process
// (--benchmark_filter) for it, since memory an earlier case freed may be kept by the allocator
// and reused without showing.
void decodeForScreen(benchmark::State& run, const QString& path) {
  QImage frame(kScreen, QImage::Format_RGB32);
  frame.fill(Qt::black);  // its pages touched now, not counted in the first decode
  const bool scaled = run.range(0) != 0;
  double peakMiB = 0;
  for (auto _ : run) {
    const qint64 before = resetPeakKiB();
    {
      const Picture picture = Picture::LoadPicture(path);
      const QSizeF natural(picture.pixelSize());
      QRectF box;
      if (scaled) {
        const double width = kScreen.height() * natural.width() / natural.height();
        box = QRectF((kScreen.width() - width) / 2, 0, width, kScreen.height());
      } else {
        box = QRectF((kScreen.width() - natural.width()) / 2,
                     (kScreen.height() - natural.height()) / 2, natural.width(), natural.height());
      }
      QPainter painter(&frame);
      picture.draw(painter, box, QRectF(frame.rect()));
    }
    peakMiB = std::max(peakMiB, (statusKiB("VmHWM:") - before) / 1024.0);
  }
  run.counters["peak_rss_MiB"] = peakMiB;
}

void BM_DecodeBigBmp(benchmark::State& run) { decodeForScreen(run, bigBmp()); }
BENCHMARK(BM_DecodeBigBmp)->ArgNames({"scaled"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeBigGif(benchmark::State& run) { decodeForScreen(run, bigGif()); }
BENCHMARK(BM_DecodeBigGif)->ArgNames({"scaled"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void wmfParse(benchmark::State& run, const QString& path) {
  const QByteArray bytes = readAll(path);
  for (auto _ : run) benchmark::DoNotOptimize(wmf::Metafile::parse(bytes));
  run.SetBytesProcessed(run.iterations() * bytes.size());
}

// Plays at the picture's natural size at 96 dpi, cut to a 1920 x 1080 window: what a tiled rest
// screen does on every repaint.
void wmfPlay(benchmark::State& run, const QString& path) {
  const std::optional<wmf::Metafile> metafile = wmf::Metafile::parse(readAll(path));
  if (!metafile) {
    run.SkipWithError("the fixture does not parse");
    return;
  }
  const QSize himetric = metafile->naturalSizeHimetric();
  const QSizeF natural(himetric.width() * 96.0 / 2540.0, himetric.height() * 96.0 / 2540.0);
  QImage image(natural.toSize().boundedTo(QSize(1920, 1080)).expandedTo(QSize(1, 1)),
               QImage::Format_ARGB32_Premultiplied);
  for (auto _ : run) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    metafile->play(painter, QRectF(QPointF(0, 0), natural));
  }
  run.SetLabel(QStringLiteral("%1x%2 px").arg(image.width()).arg(image.height()).toStdString());
}

}  // namespace

namespace lullet::bench {

// The pictures the install comes with, as the build made them, each decoded for a 1920 x 1080
// screen as a centred rest draws it (a tile's repaints are BM_TileWallpaper's matter).
void registerBundledPictureBenchmarks() {
  const QDir media(QStringLiteral(LULLET_MEDIA_DIR));
  for (const QString& name : media.entryList({QStringLiteral("Lullet *")}, QDir::Files)) {
    if (name.endsWith(QStringLiteral(".wav"))) continue;
    const QString path = media.filePath(name);
    benchmark::RegisterBenchmark(("BM_DecodeBundled/" + name.mid(7).toStdString()).c_str(),
                                 decodeForScreen, path)
        ->ArgNames({"scaled"})
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
  }
}

void registerWmfBenchmarks() {
  const QDir fixtures(wmfFixtureFolder());
  for (const QString& name : fixtures.entryList({QStringLiteral("*.wmf")}, QDir::Files)) {
    const QString path = fixtures.filePath(name);
    const std::string id = name.chopped(4).toStdString();
    benchmark::RegisterBenchmark(("BM_WmfParse/" + id).c_str(), wmfParse, path)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_WmfPlay/" + id).c_str(), wmfPlay, path)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace lullet::bench
