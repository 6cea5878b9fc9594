#pragma once

#include "settings/FileWriter.h"

namespace lullet {

// Writes a temporary file beside the target and renames it over the target, so the old file stays
// whole until the new one is complete on disk. On failure nothing is left behind and the old file
// is untouched; the RuntimeError says why in words the user can act on (disk full, folder not
// writable, folder missing). The file is saved readable and writable by its owner only (0600).
class AtomicFileWriter : public FileWriter {
 public:
  void writeFile(const QString& path, const QByteArray& bytes) override;
};

}  // namespace lullet
