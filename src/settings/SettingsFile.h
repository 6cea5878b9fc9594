#pragma once

#include "settings/FileWriter.h"
#include "startup/AppState.h"

#include <QString>

namespace lullet {

// Options.dat: four lines, each a setting through the field codec and ended by CR LF:
// ProtectedMode, Password (its stored form), RestForMinutes, RestAfterMinutes.
class SettingsFile {
 public:
  SettingsFile(QString path, FileWriter& writer);

  // Rewrites the file from the four settings in one write, so it is replaced whole or not at all.
  // Throws RuntimeError when the file cannot be written; the old file is then left as it was.
  void SaveSettings(AppState& state);

  // Reads the four settings in file order, each set as soon as its line is read, so a failure
  // leaves the earlier ones set. A password found in plain form is accepted and stored hashed.
  // Throws RuntimeError when the file is missing, too large or short, a line cannot be decoded, or
  // a rest time is outside 16 bits.
  void LoadSettings(AppState& state);

  const QString& path() const { return path_; }

 private:
  QString path_;
  FileWriter& writer_;
};

// The settings file in `appFolder`.
QString settingsPath(const QString& appFolder);

}  // namespace lullet
