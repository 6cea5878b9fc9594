#pragma once

#include <QApplication>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QtTest>

namespace lullet::test {

// Two monitors side by side on the offscreen platform: the primary one on the left, a smaller
// one on its right.
inline const QRect kLeftMonitor(0, 0, 1920, 1080);
inline const QRect kRightMonitor(1920, 0, 1280, 1024);

// A test's main: runs `Test` on those two monitors, which come from the offscreen platform's
// configuration file.
template <typename Test>
int RunOnTwoMonitors(int argc, char** argv) {
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("screens.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write(R"({"screens": [
    {"name": "L", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96},
    {"name": "R", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
  QApplication app(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace lullet::test
