// Measures, inside the real program's composition, the time from the tick that starts a rest to
// the first frame of the rest screen and its windows on the other monitors, and the memory in
// use while they show. As in a real rest, the tick a minute before the rest comes first.
//
// Usage: lullet_rest_latency FOLDER [RUNS]
//   FOLDER holds the pictures, a sound and an Options.dat, as an install folder does. Needs an X
//   display (process/measure.sh runs it on the test desktop). Prints one line per rest, then
//   "median_ms N" and "rss_kib N" (the largest resident size seen while a rest screen showed).
#include "base/RandomSource.h"
#include "desktop/DisplayCheck.h"
#include "platform/QtDialogs.h"
#include "platform/QtHelpOpener.h"
#include "sound/QtMediaCommands.h"
#include "startup/Application.h"
#include "trayshell/QtShellNotifyIcon.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

// Notices the first paint of the rest screen after each tick, and of its extra windows on the
// other monitors: the frame is out on every monitor once each of them has painted. A widget tree
// is painted and flushed to the display in one go, so a zero timer started during the last first
// paint fires once the whole frame is out.
class FirstFrameWatch : public QObject {
 public:
  explicit FirstFrameWatch(std::function<void()> framed) : framed_(std::move(framed)) {}
  void arm() {
    armed_ = true;
    painted_.clear();
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (armed_ && event->type() == QEvent::Paint && object->isWidgetType()) {
      QWidget* window = static_cast<QWidget*>(object)->window();
      if (window && isRestWindow(*window)) {
        painted_.insert(window);
        if (allRestWindowsPainted()) {
          armed_ = false;
          QTimer::singleShot(0, this, framed_);
        }
      }
    }
    return false;
  }

 private:
  static bool isRestWindow(const QWidget& window) {
    return window.objectName() == QStringLiteral("Saver") ||
           window.objectName() == QStringLiteral("RestScreenCover");
  }
  bool allRestWindowsPainted() const {
    bool saver = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || !isRestWindow(*window)) continue;
      if (!painted_.contains(window)) return false;
      saver = saver || window->objectName() == QStringLiteral("Saver");
    }
    return saver;
  }

  std::function<void()> framed_;
  bool armed_ = false;
  QSet<QWidget*> painted_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lullet_rest_latency FOLDER [RUNS]\n");
    return 2;
  }
  if (!lullet::haveGraphicalDisplay() || !lullet::canReachDisplay()) {
    std::fprintf(stderr, "lullet_rest_latency: no display\n");
    return 1;
  }
  int runs = 5;
  if (argc > 2) {
    bool ok = false;
    runs = QByteArray(argv[2]).toInt(&ok);
    if (!ok || runs < 1) {
      std::fprintf(stderr, "lullet_rest_latency: RUNS is a whole number from 1 up\n");
      return 2;
    }
  }
  QApplication qtApp(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  lullet::QtDialogs dialogs;
  lullet::QtShellNotifyIcon shell;
  lullet::QtMediaCommands media(dialogs, QString::fromLocal8Bit(argv[1]));
  lullet::SeededRandom random;
  lullet::QtHelpOpener help;
  lullet::Application app(QString::fromLocal8Bit(argv[1]), {dialogs, shell, media, random, help},
                          [] {});
  app.errors().run([&app] { app.Main(); });

  std::vector<double> times;
  long peakKiB = 0;
  QElapsedTimer clock;
  QTimer rssProbe;
  rssProbe.setInterval(50);
  QObject::connect(&rssProbe, &QTimer::timeout,
                   [&] { peakKiB = std::max(peakKiB, residentKiB()); });

  std::function<void()> nextRest;
  FirstFrameWatch watch([&] {
    times.push_back(clock.nsecsElapsed() / 1e6);
    std::printf("rest %zu: %.1f ms\n", times.size(), times.back());
    std::fflush(stdout);
    peakKiB = std::max(peakKiB, residentKiB());
    // Let the rest screen stand a while, as a rest does, then end it and start the next.
    QTimer::singleShot(1500, [&] {
      app.saver().Unload();
      if (static_cast<int>(times.size()) < runs) {
        QTimer::singleShot(500, nextRest);
      } else {
        rssProbe.stop();
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::printf("median_ms %.1f\nrss_kib %ld\n", sorted[sorted.size() / 2], peakKiB);
        std::fflush(stdout);
        // The forms and the sound player need no orderly end for a measurement.
        ::_exit(0);
      }
    });
  });
  qtApp.installEventFilter(&watch);

  nextRest = [&] {
    lullet::AppState& state = app.state();
    if (state.RestAfterMinutes < 1) {
      std::fprintf(stderr, "lullet_rest_latency: the settings in %s were not loaded\n", argv[1]);
      ::_exit(1);
    }
    // The last minute of work begins, as it does a minute before every rest; a second later
    // (time enough for what is done ahead of a rest), the tick that finds the last work second
    // over starts the rest.
    state.Resting = lullet::kFalse;
    state.WorkMinutes = static_cast<lullet::Int16>(state.RestAfterMinutes - 1);
    state.WorkSeconds = 0;
    app.errors().run([&app] { app.restTimer().Timer1_Timer(); });
    QTimer::singleShot(1000, [&] {
      app.state().WorkSeconds = 60;
      watch.arm();
      rssProbe.start();
      clock.start();
      app.errors().run([&app] { app.restTimer().Timer1_Timer(); });
    });
  };
  // Start-up settles first: the settings window shown, its first frames painted.
  QTimer::singleShot(1500, nextRest);
  return QApplication::exec();
}
