#pragma once

#include <QString>

namespace media {

// Writes the default rest pictures and the chime into `folder`, made if need be; false, with what
// went wrong on stderr, when a file could not be written.
bool WriteMediaFiles(const QString& folder);

}  // namespace media
