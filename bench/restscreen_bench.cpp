// The rest screen: tiling a window, a whole tiled repaint as the rest screen does it (reading the
// tile file again every time), and loading the rest screen up to its first frame.
#include "BenchSupport.h"
#include "base/Dialogs.h"
#include "base/ErrorReporter.h"
#include "base/Paths.h"
#include "platform/Units.h"
#include "restscreen/RestPictureChoice.h"
#include "restscreen/RestScreen.h"
#include "restscreen/RestScreenSource.h"
#include "restscreen/WallpaperTiling.h"
#include "startup/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace lullet;

namespace {

struct NoDialogs : Dialogs {
  int MsgBox(const QString&, int, const QString&) override { return box::Ok; }
  QString InputBox(const QString&, const QString&, const QString&, bool) override {
    return QString();
  }
  void DismissOpenBoxes() override {}
};

// The rest screen's picture and its options.
struct FileSource : RestPictureChoice, RestScreenSource {
  QString folder;
  QString file;
  Int16 center = kTrue;
  QString chosenPicturePath() override { return JoinFolderFile(folder, file); }
  QString pictureFolder() override { return folder; }
  Int16 centerImage() override { return center; }
  Int16 wallpaperImage() override { return center == kTrue ? kFalse : kTrue; }
};

void screenArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "height"})->Args({1920, 1080})->Args({3840, 2160});
}

// A 96 x 96 tile over the whole window, the tile already decoded.
void BM_TileWallpaper(benchmark::State& run) {
  const QSize size(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)));
  const QImage tile(bench::tileBmp());
  QImage window(size, QImage::Format_RGB32);
  for (auto _ : run) {
    QPainter painter(&window);
    benchmark::DoNotOptimize(TileWallpaper(painter, size, tile, window.rect()));
  }
}
BENCHMARK(BM_TileWallpaper)->Apply(screenArgs)->Unit(benchmark::kMicrosecond);

// Form_Paint of a tiled rest screen: the tile file is loaded, cut to the window and tiled.
void tiledRepaint(benchmark::State& run, const QString& tilePath) {
  const QSize size(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)));
  NoDialogs dialogs;
  ErrorReporter errors(dialogs);
  AppState state;
  FileSource source;
  source.folder = QFileInfo(tilePath).absolutePath();
  source.file = QFileInfo(tilePath).fileName();
  source.center = kFalse;
  Saver saver(Saver::Services{state, dialogs, errors, source, source}, Units(96, 96));
  saver.Form_Load();
  saver.setFixedSize(size);
  QImage canvas(size, QImage::Format_RGB32);
  for (auto _ : run) {
    QPainter painter(&canvas);
    saver.Form_Paint(painter, canvas.rect());
  }
}

void BM_RestScreenTiledRepaintBmp(benchmark::State& run) { tiledRepaint(run, bench::tileBmp()); }
BENCHMARK(BM_RestScreenTiledRepaintBmp)->Apply(screenArgs)->Unit(benchmark::kMillisecond);

void BM_RestScreenTiledRepaintWmf(benchmark::State& run) {
  tiledRepaint(run, QDir(bench::wmfFixtureFolder()).filePath(QStringLiteral("inkscape-scene.wmf")));
}
BENCHMARK(BM_RestScreenTiledRepaintWmf)->Apply(screenArgs)->Unit(benchmark::kMillisecond);

// From a new rest screen to its first frame with the 6000 x 4000 photo centred, on the run's
// 1920 x 1080 screen: Form_Load sizes the picture's box, grab() paints the window and the picture.
void BM_RestScreenFirstFrame(benchmark::State& run) {
  NoDialogs dialogs;
  ErrorReporter errors(dialogs);
  AppState state;
  FileSource source;
  source.folder = QFileInfo(bench::photoJpeg()).absolutePath();
  source.file = QFileInfo(bench::photoJpeg()).fileName();
  for (auto _ : run) {
    Saver saver(Saver::Services{state, dialogs, errors, source, source}, Units(96, 96));
    saver.Form_Load();
    benchmark::DoNotOptimize(saver.grab());
  }
}
BENCHMARK(BM_RestScreenFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
