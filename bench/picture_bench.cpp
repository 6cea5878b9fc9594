// Pictures: a 24-megapixel photo loaded and drawn into the rest screen's centred box, and every
// WMF fixture parsed and played.
#include "BenchSupport.h"
#include "picture/Picture.h"
#include "platform/Units.h"
#include "restscreen/RestScreenRules.h"
#include "wmf/Metafile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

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
