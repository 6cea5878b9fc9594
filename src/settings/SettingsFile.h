#pragma once

#include "base/RuntimeError.h"
#include "settings/FileWriter.h"
#include "settings/SettingsState.h"

#include <QString>

namespace lullet {

// Options.dat is there but cannot be read: no permission, an I/O error, a folder or another
// non-file of that name. Unlike a missing or malformed file this is no first run, since the file
// may well hold good settings that a first run would overwrite.
class SettingsUnreadable : public RuntimeError {
 public:
  SettingsUnreadable(int number, QString path, QString reason);

  const QString& path() const { return path_; }
  // Why, in the system's words ("Permission denied").
  const QString& reason() const { return reason_; }

 private:
  QString path_;
  QString reason_;
};

// Options.dat: four lines, each a setting through the field codec and ended by CR LF:
// ProtectedMode, Password (its stored form), RestForMinutes, RestAfterMinutes.
class SettingsFile {
 public:
  SettingsFile(QString path, FileWriter& writer);

  // Rewrites the file from the four settings in one write, so it is replaced whole or not at all.
  // Throws RuntimeError when the file cannot be written; the old file is then left as it was.
  void SaveSettings(SettingsState& state);

  // Reads the four settings in file order, each set as soon as its line is read, so a failure
  // leaves the earlier ones set. A password found in plain form is accepted and stored hashed, and
  // once all four lines are read the file is rewritten with the hash, so the plain text does not
  // stay on disk; a failed rewrite leaves the file as it was and does not fail the load (see
  // plainPasswordRewriteFailure). Throws SettingsUnreadable when the file is there but cannot be
  // read, and RuntimeError when it is missing, too large or short, a line cannot be decoded, or a
  // rest time is outside 16 bits.
  void LoadSettings(SettingsState& state);

  // Why the last LoadSettings could not replace a plain password in the file by its hash; empty
  // when it did or had no need to.
  const QString& plainPasswordRewriteFailure() const { return rewriteFailure_; }

  const QString& path() const { return path_; }

 private:
  QString path_;
  FileWriter& writer_;
  QString rewriteFailure_;
};

// The settings file in `appFolder`.
QString settingsPath(const QString& appFolder);

}  // namespace lullet
