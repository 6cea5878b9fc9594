// One tick of the rest clock, writing the countdown into a window's caption and the tooltip text.
#include "rest/RestTimer.h"
#include "startup/AppState.h"

#include <QWidget>

#include <benchmark/benchmark.h>

using namespace lullet;

namespace {

void BM_Timer1Tick(benchmark::State& run) {
  AppState state;
  state.ShowCountdown = kTrue;
  state.RestAfterMinutes = 30;
  state.RestForMinutes = 1;
  // A window with a platform window behind it, as the settings window has once it was shown.
  QWidget window;
  window.show();
  window.hide();
  QString tip;
  RestTimer timer(RestTimer::Services{state,
                                      {},
                                      {},
                                      [&](const QString& text) { window.setWindowTitle(text); },
                                      [&](const QString& text) { tip = text; },
                                      {}});
  for (auto _ : run) {
    timer.Timer1_Timer();
    benchmark::DoNotOptimize(tip.constData());
  }
}
BENCHMARK(BM_Timer1Tick);

}  // namespace
