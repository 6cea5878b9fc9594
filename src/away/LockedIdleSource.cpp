/*
 * Wraps the opener so that each source it opens gets its own lock watch; `offered` stays as it
 * was.
 */
#include "away/LockedIdleSource.h"

namespace lullet {

IdleSources withLockedScreen(IdleSources sources) {
  sources.open = [open = std::move(sources.open)]() -> std::unique_ptr<IdleSource> {
    std::unique_ptr<IdleSource> input = open ? open() : nullptr;
    // Without an input source no lock watch is made either.
    if (!input) return nullptr;
    return std::make_unique<LockedIdleSource>(
        std::move(input),
        std::make_unique<LockWatch>(QDBusConnection::systemBus(), QDBusConnection::sessionBus()));
  };
  return sources;
}

}  // namespace lullet
