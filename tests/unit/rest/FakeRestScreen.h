#pragma once

#include "restscreen/RestScreenRules.h"
#include "startup/AppState.h"

namespace lullet::test {

// The rest screen as the rest clock drives it. Its unload goes as the real one's does: during a
// protected rest it refuses to close (Saver::Form_QueryUnload) and the rest goes on; otherwise the
// screen goes and its Form_Unload ends the rest.
struct FakeRestScreen {
  explicit FakeRestScreen(AppState& appState) : state(appState) {}

  void show() { ++shown; }
  // True when the screen went.
  bool unload() {
    if (RestScreenCloseRefused(state)) {
      ++refused;
      return false;
    }
    state.Resting = kFalse;
    ++unloaded;
    return true;
  }

  AppState& state;
  int shown = 0;
  int unloaded = 0;
  int refused = 0;
};

}  // namespace lullet::test
