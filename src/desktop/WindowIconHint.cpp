#include "desktop/WindowIconHint.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace lullet {

void leaveOutWindowIcon(QWidget& window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  xcb_connection_t* connection = x11->connection();
  if (!connection || !window.isWindow()) return;
  static constexpr char kName[] = "_NET_WM_ICON";
  // The toolkit has set the property already, so the atom exists.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  if (atom == XCB_ATOM_NONE) return;
  // Goes out with the map request that follows the show event.
  xcb_delete_property(connection, static_cast<xcb_window_t>(window.winId()), atom);
}

}  // namespace lullet
