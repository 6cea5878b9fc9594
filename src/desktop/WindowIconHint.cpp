#include "desktop/WindowIconHint.h"

#include "desktop/X11Connection.h"

#include <QWidget>

#include <xcb/xcb.h>

namespace lullet {

void leaveOutWindowIcon(QWidget& window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection || !window.isWindow()) return;
  // The toolkit has set the property already, so the atom exists.
  const std::uint32_t atom = internX11Atom(connection, "_NET_WM_ICON", true);
  if (atom == XCB_ATOM_NONE) return;
  // Goes out with the map request that follows the show event.
  xcb_delete_property(connection, static_cast<xcb_window_t>(window.winId()), atom);
}

}  // namespace lullet
