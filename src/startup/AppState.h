#pragma once

#include "base/Numbers.h"

#include <QString>

namespace lullet {

// The values shared across the program. One instance lives in the composition root and is
// handed to whoever needs it; everything starts zero or empty.
struct AppState {
  // Protected mode is on only for exactly "True".
  QString ProtectedMode;
  // The stored form of the password (an Argon2id PHC string), never the password; empty when none.
  QString Password;

  Int16 RestAfterMinutes = 0;  // minutes of work before a rest
  Int16 RestForMinutes = 0;    // minutes of rest

  // The rest clock.
  Int16 WorkSeconds = 0;
  Int16 WorkMinutes = 0;
  Int16 RestSeconds = 0;
  Int16 RestMinutes = 0;

  Int16 Resting = kFalse;
  Int16 ShowCountdown = kFalse;
  Int16 Unlocked = kFalse;  // a correct password was entered in this run
  Int16 Loading = kFalse;   // start-up or the wizard is filling the rest-time controls

  QString CodecResult;     // output of the last EncodeField / DecodeField
  QString ShortSoundPath;  // output of the last ShortenPath

  bool protectedModeOn() const { return ProtectedMode == QStringLiteral("True"); }
};

}  // namespace lullet
