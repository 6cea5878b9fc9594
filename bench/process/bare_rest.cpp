// The floor for a rest's first frame: the least a Qt Widgets program takes from deciding to show
// a rest to its first frame on every monitor. One plain window a monitor, framed as the rest
// windows are and as large as its monitor, each painting a screen-sized image made beforehand;
// timed from the first show to the end of the last first paint, as lullet_rest_latency times the
// program's rest.
//
// Usage: bare_rest [RUNS]   prints "round I: T ms" a round and then "median_ms N"
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

class PlainWindow : public QWidget {
 public:
  PlainWindow(QImage image, std::function<void()> firstPaint)
      : image_(std::move(image)), firstPaint_(std::move(firstPaint)) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter(this).drawImage(0, 0, image_);
    if (firstPaint_) std::exchange(firstPaint_, nullptr)();
  }

 private:
  QImage image_;
  std::function<void()> firstPaint_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
  std::vector<double> times;
  std::vector<std::unique_ptr<PlainWindow>> windows;
  QElapsedTimer clock;
  int waiting = 0;

  std::function<void()> round = [&] {
    std::vector<QImage> images;
    for (const QScreen* screen : QGuiApplication::screens()) {
      images.emplace_back(screen->geometry().size(), QImage::Format_RGB32);
      images.back().fill(QColor(30, 60, 40));
    }
    clock.start();
    const QList<QScreen*> screens = QGuiApplication::screens();
    waiting = static_cast<int>(screens.size());
    for (qsizetype i = 0; i < screens.size(); ++i) {
      windows.push_back(std::make_unique<PlainWindow>(images[static_cast<size_t>(i)], [&] {
        if (--waiting > 0) return;
        // A zero timer started in the last first paint fires once that paint is flushed.
        QTimer::singleShot(0, [&] {
          times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
          std::printf("round %zu: %.1f ms\n", times.size(), times.back());
          windows.clear();
          if (static_cast<int>(times.size()) < runs) {
            QTimer::singleShot(3000, round);
          } else {
            std::sort(times.begin(), times.end());
            std::printf("median_ms %.1f\n", times[times.size() / 2]);
            QApplication::quit();
          }
        });
      }));
      const QRect area = screens[i]->geometry();
      windows.back()->setFixedSize(area.size());
      windows.back()->move(area.topLeft());
      windows.back()->show();
    }
  };
  QTimer::singleShot(1500, round);
  return QApplication::exec();
}
