#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace lullet::fuzz {

// Qt's offscreen platform, so painting and fonts work without a display. Call once, from
// LLVMFuzzerInitialize.
void startQt();

// The input as a byte array, without a copy.
QByteArray bytesOf(const std::uint8_t* data, std::size_t size);

// Writes `bytes` as the whole of the file `name` in a folder of this process, and returns its path.
QString writeScratchFile(const QString& name, const QByteArray& bytes);

}  // namespace lullet::fuzz
