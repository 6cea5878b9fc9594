/*
 * Gives the X11 helpers Qt's own connection and a blocking atom lookup. Qt keeps ownership of the
 * connection, so callers must not disconnect it.
 */
#include "desktop/X11Connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace lullet {

xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  return x11->connection();
}

std::uint32_t internX11Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, onlyIfExists ? 1 : 0,
                                            static_cast<std::uint16_t>(std::strlen(name)), name),
                            nullptr);
  // A failed request leaves no reply and yields 0, the value of XCB_ATOM_NONE; free() accepts the
  // null pointer.
  const std::uint32_t atom = reply ? reply->atom : 0;
  std::free(reply);
  return atom;
}

}  // namespace lullet
