#pragma once

// A rest clock as the program wires it, recording its caption and tooltip, with a rest screen
// that closes by the program's rule.
#include "rest/RestTimer.h"
#include "unit/rest/FakeRestScreen.h"

#include <QList>
#include <QString>

namespace lullet::test {

struct RecordingRestClock {
  AppState state;
  test::FakeRestScreen screen{state};
  QString caption = QStringLiteral("Lullet");
  QString tip;
  int preparations = 0;
  RestTimer timer{RestTimer::Services{state, [this] { screen.show(); }, [this] { screen.unload(); },
                                      [this](const QString& text) { caption = text; },
                                      [this](const QString& text) { tip = text; },
                                      [](const QString&) {}}};

  RecordingRestClock(int restAfter, int restFor, QString protectedMode = QString()) {
    state.ShowCountdown = kTrue;
    state.RestAfterMinutes = static_cast<Int16>(restAfter);
    state.RestForMinutes = static_cast<Int16>(restFor);
    state.ProtectedMode = std::move(protectedMode);
    timer.setRestComing([this] { ++preparations; }, 60);
  }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) timer.Timer1_Timer();
  }
  // Ticks until the rest is over; how many it took, or -1 when it is still on after `bound`.
  int ticksUntilRestEnds(int bound) {
    for (int i = 1; i <= bound; ++i) {
      timer.Timer1_Timer();
      if (state.Resting == kFalse) return i;
    }
    return -1;
  }
  QList<int> counters() const {
    return {state.WorkMinutes, state.WorkSeconds, state.RestMinutes, state.RestSeconds,
            state.Resting};
  }
};

}  // namespace lullet::test
