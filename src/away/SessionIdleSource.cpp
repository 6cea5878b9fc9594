#include "away/SessionIdleSource.h"

#include "away/GnomeIdleSource.h"
#include "away/LockedIdleSource.h"
#include "away/WaylandIdleSource.h"
#include "away/X11IdleSource.h"

#include <QStringList>

namespace lullet {

SessionFacts SessionFacts::fromEnvironment() {
  return SessionFacts{
      qEnvironmentVariable("XDG_SESSION_TYPE"), !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
      !qEnvironmentVariableIsEmpty("DISPLAY"), qEnvironmentVariable("XDG_CURRENT_DESKTOP")};
}

namespace {

bool isGnome(const SessionFacts& session) {
  return session.desktop.split(QLatin1Char(':')).contains(QStringLiteral("GNOME"));
}

}  // namespace

IdleSourceKind idleSourceFor(const SessionFacts& session) {
  if (isGnome(session)) return IdleSourceKind::Mutter;
  // A session that does not say, or says "tty" (started by hand, from a console, over ssh), is
  // told by its displays.
  const bool waylandSession =
      session.sessionType == QStringLiteral("wayland") ||
      (session.sessionType != QStringLiteral("x11") && session.waylandDisplay);
  if (waylandSession) return IdleSourceKind::Wayland;
  return session.x11Display ? IdleSourceKind::X11 : IdleSourceKind::None;
}

namespace {

bool sessionOffersIdle() {
  const IdleSourceKind kind = idleSourceFor(SessionFacts::fromEnvironment());
  // Not every compositor offers an idle protocol (weston has none): its own registry says.
  if (kind == IdleSourceKind::Wayland) return WaylandIdleSource::offeredBy();
  return kind != IdleSourceKind::None;
}

std::unique_ptr<IdleSource> openSessionSource() {
  switch (idleSourceFor(SessionFacts::fromEnvironment())) {
    case IdleSourceKind::X11:
      return std::make_unique<X11IdleSource>();
    case IdleSourceKind::Wayland:
      return std::make_unique<WaylandIdleSource>();
    case IdleSourceKind::Mutter:
      return std::make_unique<GnomeIdleSource>();
    case IdleSourceKind::None:
      break;
  }
  return nullptr;
}

}  // namespace

IdleSources IdleSources::ofSession() {
  // Whichever source counts the input, a locked screen counts as time away too.
  return withLockedScreen(IdleSources{&sessionOffersIdle, &openSessionSource});
}

}  // namespace lullet
