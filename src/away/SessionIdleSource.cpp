#include "away/SessionIdleSource.h"

#include "away/X11IdleSource.h"

namespace lullet {

SessionFacts SessionFacts::fromEnvironment() {
  return SessionFacts{qEnvironmentVariable("XDG_SESSION_TYPE"),
                      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                      !qEnvironmentVariableIsEmpty("DISPLAY")};
}

IdleSourceKind idleSourceFor(const SessionFacts& session) {
  if (session.sessionType == QStringLiteral("wayland")) return IdleSourceKind::None;
  // A session that does not say (started by hand, or over ssh) is told by its displays.
  const bool x11Session = session.sessionType == QStringLiteral("x11") || !session.waylandDisplay;
  return x11Session && session.x11Display ? IdleSourceKind::X11 : IdleSourceKind::None;
}

IdleSources IdleSources::ofSession() {
  return IdleSources{
      [] { return idleSourceFor(SessionFacts::fromEnvironment()) != IdleSourceKind::None; },
      []() -> std::unique_ptr<IdleSource> {
        switch (idleSourceFor(SessionFacts::fromEnvironment())) {
          case IdleSourceKind::X11:
            return std::make_unique<X11IdleSource>();
          case IdleSourceKind::None:
            break;
        }
        return nullptr;
      }};
}

}  // namespace lullet
