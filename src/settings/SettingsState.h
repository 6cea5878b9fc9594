#pragma once

#include "base/Numbers.h"

#include <QString>

namespace lullet {

// The values the settings file holds, as the program uses them while it runs; kept among the
// program's shared values.
struct SettingsState {
  // Protected mode is on only for exactly "True".
  QString ProtectedMode;
  // The stored form of the password (an Argon2id PHC string), never the password; empty when none.
  QString Password;

  Int16 RestAfterMinutes = 0;  // minutes of work before a rest
  Int16 RestForMinutes = 0;    // minutes of rest

  QString CodecResult;  // output of the last EncodeField / DecodeField

  bool protectedModeOn() const { return ProtectedMode == QStringLiteral("True"); }
};

}  // namespace lullet
