// Measures, inside the real program's composition, the time from the tick that starts a rest to
// the first frame of the rest screen and its windows on the other monitors, and the memory in
// use while they show. As in a real rest, the tick a minute before the rest comes first.
//
// Usage: lullet_rest_latency [--runs N] [--trim-ms N] [--after-ms N] [--each-picture] FOLDER
//   FOLDER holds the pictures, a sound and an Options.dat, as an install folder does. Needs an X
//   display (process/measure.sh and process/rest-cost.sh run it on the test desktop).
//   --runs: rests (5); --trim-ms: how long after a rest the program gives its free heap back
//   (as the program does, 5000); --after-ms: when after a rest its memory is read (half a second
//   after the trim); --each-picture: the folder's pictures in turn, one a rest, instead of the
//   one selected.
//   Prints "idle rss_kib N dirty_kib N" before the first rest (start-up settled, heap trimmed),
//   one line per rest ("rest I: T ms peak_kib N after_rss_kib N after_dirty_kib N PICTURE", the
//   peak the largest resident size seen from the tick a minute ahead until the rest ended), then
//   "median_ms N" and "rss_kib N" (the largest peak).
#include "base/HeapTrimmer.h"
#include "base/RandomSource.h"
#include "desktop/DisplayCheck.h"
#include "mainwindow/MainWindow.h"
#include "platform/AppIcon.h"
#include "platform/FileListBox.h"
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

// A field of a /proc/self file in KiB, e.g. "VmRSS:" of status or "Private_Dirty:" of
// smaps_rollup; -1 when unreadable.
long procKiB(const char* file, const QByteArray& key) {
  QFile status(QString::fromLatin1(file));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}
long residentKiB() { return procKiB("/proc/self/status", "VmRSS:"); }
long privateDirtyKiB() { return procKiB("/proc/self/smaps_rollup", "Private_Dirty:"); }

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

struct Options {
  QString folder;
  int runs = 5;
  int trimMs = lullet::Application::kSettleMs;
  int afterMs = -1;  // defaults to half a second after the trim
  bool eachPicture = false;
};

bool parseOptions(int argc, char* argv[], Options* options) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    int* number = nullptr;
    if (arg == "--each-picture") {
      options->eachPicture = true;
      continue;
    }
    if (arg == "--runs") number = &options->runs;
    if (arg == "--trim-ms") number = &options->trimMs;
    if (arg == "--after-ms") number = &options->afterMs;
    if (number != nullptr) {
      bool ok = false;
      *number = i + 1 < argc ? QByteArray(argv[++i]).toInt(&ok) : -1;
      if (!ok || *number < 0) return false;
      continue;
    }
    if (arg.startsWith('-') || !options->folder.isEmpty()) return false;
    options->folder = QString::fromLocal8Bit(arg);
  }
  if (options->afterMs < 0) options->afterMs = options->trimMs + 500;
  return !options->folder.isEmpty() && options->runs >= 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  lullet::MapLargeBlocks();  // as the program does
  Options options;
  if (!parseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: lullet_rest_latency [--runs N] [--trim-ms N] [--after-ms N] "
                 "[--each-picture] FOLDER\n");
    return 2;
  }
  if (!lullet::haveGraphicalDisplay() || !lullet::canReachDisplay()) {
    std::fprintf(stderr, "lullet_rest_latency: no display\n");
    return 1;
  }
  QApplication qtApp(argc, argv);
  lullet::InstallAppIcon();
  QApplication::setQuitOnLastWindowClosed(false);

  lullet::QtDialogs dialogs;
  lullet::QtShellNotifyIcon shell;
  lullet::QtMediaCommands media(dialogs, options.folder);
  lullet::SeededRandom random;
  lullet::QtHelpOpener help;
  lullet::Application app(
      options.folder, {dialogs, shell, media, random, help}, [] {}, options.trimMs);
  app.errors().run([&app] { app.Main(); });

  std::vector<double> times;
  long peakKiB = 0;     // of the rest under way
  long largestKiB = 0;  // of all rests
  QElapsedTimer clock;
  QTimer rssProbe;
  rssProbe.setInterval(20);
  QObject::connect(&rssProbe, &QTimer::timeout,
                   [&] { peakKiB = std::max(peakKiB, residentKiB()); });

  std::function<void()> nextRest;
  FirstFrameWatch watch([&] {
    times.push_back(clock.nsecsElapsed() / 1e6);
    peakKiB = std::max(peakKiB, residentKiB());
    // Let the rest screen stand a while, as a rest does, then end it and read the memory once
    // the program has settled.
    QTimer::singleShot(1500, [&] {
      app.saver().Unload();
      peakKiB = std::max(peakKiB, residentKiB());
      rssProbe.stop();
      QTimer::singleShot(options.afterMs, [&] {
        largestKiB = std::max(largestKiB, peakKiB);
        const lullet::Lullet* main = app.lullet().loaded();
        std::printf("rest %zu: %.1f ms peak_kib %ld after_rss_kib %ld after_dirty_kib %ld %s\n",
                    times.size(), times.back(), peakKiB, residentKiB(), privateDirtyKiB(),
                    main ? qPrintable(main->ImageList->FileName()) : "");
        std::fflush(stdout);
        if (static_cast<int>(times.size()) < options.runs) {
          nextRest();
          return;
        }
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::printf("median_ms %.1f\nrss_kib %ld\n", sorted[sorted.size() / 2], largestKiB);
        std::fflush(stdout);
        // The forms and the sound player need no orderly end for a measurement.
        ::_exit(0);
      });
    });
  });
  qtApp.installEventFilter(&watch);

  nextRest = [&] {
    lullet::AppState& state = app.state();
    if (state.RestAfterMinutes < 1) {
      std::fprintf(stderr, "lullet_rest_latency: the settings in %s were not loaded\n",
                   qPrintable(options.folder));
      ::_exit(1);
    }
    lullet::Lullet* main = app.lullet().loaded();
    if (options.eachPicture && main && main->ImageList->ListCount() > 0) {
      // The next picture of the folder, chosen as a click in the list chooses it.
      main->ImageList->setListIndex(static_cast<int>(times.size()) % main->ImageList->ListCount());
    }
    // The last minute of work begins, as it does a minute before every rest; a second later
    // (time enough for what is done ahead of a rest), the tick that finds the last work second
    // over starts the rest.
    state.Resting = lullet::kFalse;
    state.WorkMinutes = static_cast<lullet::Int16>(state.RestAfterMinutes - 1);
    state.WorkSeconds = 0;
    // The peak counts what is prepared ahead of the rest too.
    peakKiB = 0;
    rssProbe.start();
    app.errors().run([&app] { app.restTimer().Timer1_Timer(); });
    QTimer::singleShot(1000, [&] {
      app.state().WorkSeconds = 60;
      watch.arm();
      clock.start();
      app.errors().run([&app] { app.restTimer().Timer1_Timer(); });
    });
  };
  // Start-up settles first: the settings window shown, its first frames painted, the heap
  // trimmed; the memory then is what a rest is measured against.
  QTimer::singleShot(options.trimMs + 1500, [&] {
    std::printf("idle rss_kib %ld dirty_kib %ld\n", residentKiB(), privateDirtyKiB());
    std::fflush(stdout);
    nextRest();
  });
  return QApplication::exec();
}
