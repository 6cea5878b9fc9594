// Lullet's benchmarks. Run: build/bench/lullet_bench [--benchmark_filter=REGEX]
// Without a QT_QPA_PLATFORM of its own the run uses Qt's offscreen platform with one 1920 x 1080
// screen at 96 dpi, so the figures do not depend on the desktop it is started from.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace lullet::bench {
void registerWmfBenchmarks();
void registerBundledPictureBenchmarks();
}  // namespace lullet::bench

int main(int argc, char* argv[]) {
  QTemporaryDir config;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    const QString path = config.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920,)"
                 R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
      file.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  lullet::bench::registerWmfBenchmarks();
  lullet::bench::registerBundledPictureBenchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
