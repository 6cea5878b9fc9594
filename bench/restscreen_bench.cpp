// Measures the rest screen: one repaint of a tiled 3840 x 2160 window with a 96 x 96 tile, and
// the time from loading the rest screen to its first painted frame with a 6000 x 4000 photo.
// Run: QT_QPA_PLATFORM=offscreen build/bench/restscreen_bench
#include "platform/ErrorReporter.h"
#include "platform/Units.h"
#include "restscreen/RestScreen.h"
#include "restscreen/RestScreenSource.h"
#include "restscreen/WallpaperTiling.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lullet;

namespace {

struct NoDialogs : Dialogs {
  int MsgBox(const QString&, int, const QString&) override { return box::Ok; }
  QString InputBox(const QString&, const QString&, const QString&, bool) override {
    return QString();
  }
  void DismissOpenBoxes() override {}
};

struct FolderSource : RestScreenSource {
  QString folder;
  QString file;
  Int16 center = kTrue;
  QString imageFolder() override { return folder; }
  QString imageFileName() override { return file; }
  Int16 centerImage() override { return center; }
  Int16 wallpaperImage() override { return center == kTrue ? kFalse : kTrue; }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTemporaryDir dir;

  // A 96 x 96 tile over a 3840 x 2160 window.
  QImage tile(96, 96, QImage::Format_RGB32);
  tile.fill(QColor(90, 140, 200));
  QImage window(3840, 2160, QImage::Format_RGB32);
  std::vector<double> tileTimes;
  int drawn = 0;
  for (int run = 0; run < 30; ++run) {
    QElapsedTimer clock;
    clock.start();
    QPainter painter(&window);
    drawn = TileWallpaper(painter, window.size(), tile, window.rect());
    painter.end();
    tileTimes.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("tiled repaint 3840x2160, 96x96 tile: %d tiles, median %.2f ms\n", drawn,
              median(tileTimes));

  // A whole repaint through the rest screen, reading the tile file as every repaint does.
  QImage photo(6000, 4000, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < photo.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
  }
  const QString photoPath = dir.filePath(QStringLiteral("photo.jpg"));
  photo.save(photoPath, "JPG", 85);
  tile.save(dir.filePath(QStringLiteral("tile.bmp")), "BMP");
  photo = QImage();

  NoDialogs dialogs;
  ErrorReporter errors(dialogs);
  AppState state;
  FolderSource source;
  source.folder = dir.path();

  std::vector<double> loadTimes;
  for (int run = 0; run < 5; ++run) {
    source.file = QStringLiteral("photo.jpg");
    source.center = kTrue;
    QElapsedTimer clock;
    clock.start();
    Saver saver(Saver::Services{state, dialogs, errors, source}, Units(96, 96));
    saver.Form_Load();
    QImage frame = saver.grab().toImage();  // paints the window and its picture once
    loadTimes.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("Form_Load to first frame, 6000x4000 JPEG centred: median %.1f ms\n",
              median(loadTimes));

  std::vector<double> paintTimes;
  for (int run = 0; run < 5; ++run) {
    source.file = QStringLiteral("tile.bmp");
    source.center = kFalse;
    Saver saver(Saver::Services{state, dialogs, errors, source}, Units(96, 96));
    saver.Form_Load();
    saver.setFixedSize(3840, 2160);
    QImage canvas(saver.size(), QImage::Format_RGB32);
    QElapsedTimer clock;
    clock.start();
    QPainter painter(&canvas);
    saver.Form_Paint(painter, canvas.rect());
    painter.end();
    paintTimes.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("rest screen Form_Paint 3840x2160, 96x96 tile file: median %.2f ms\n",
              median(paintTimes));
  return 0;
}
