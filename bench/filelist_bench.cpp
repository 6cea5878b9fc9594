// The settings window's file lists on a folder of 10,000 files.
#include "BenchSupport.h"
#include "platform/FileListBox.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace lullet;

namespace {

// 10,000 empty files: a quarter each .jpg and .wav, the rest other names.
QString bigFolder() {
  static const QString path = [] {
    QString folder = QDir(bench::scratchFolder()).filePath(QStringLiteral("10000-files"));
    QDir().mkpath(folder);
    const char* suffixes[] = {".jpg", ".wav", ".txt", ".JPG"};
    for (int i = 0; i < 10000; ++i) {
      QFile file(QStringLiteral("%1/File %2%3").arg(folder).arg(i).arg(suffixes[i % 4]));
      if (!file.open(QIODevice::WriteOnly)) std::abort();
    }
    return folder;
  }();
  return path;
}

void BM_FileListSetPath10000(benchmark::State& run) {
  const QString folder = bigFolder();
  const QString pattern =
      run.range(0) ? QStringLiteral("*.jpg;*.bmp;*.wmf;*.gif") : QStringLiteral("*.wav");
  for (auto _ : run) {
    FileListBox list;
    list.setPattern(pattern);
    list.setPath(folder);
    benchmark::DoNotOptimize(list.ListCount());
  }
  run.SetLabel(run.range(0) ? "pictures" : "sounds");
}
BENCHMARK(BM_FileListSetPath10000)
    ->ArgName("pictures")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

// Picking a random row, as every rest does, and reading its name back.
void BM_FileListSelect10000(benchmark::State& run) {
  FileListBox list;
  list.setPattern(QStringLiteral("*.jpg;*.bmp;*.wmf;*.gif"));
  list.setPath(bigFolder());
  int row = 0;
  for (auto _ : run) {
    row = (row * 7919 + 1) % list.ListCount();
    list.setListIndex(row);
    benchmark::DoNotOptimize(list.FileName());
  }
}
BENCHMARK(BM_FileListSelect10000)->Unit(benchmark::kMicrosecond);

}  // namespace
