/*
 * Sets or clears the taskbar and pager states by one of two routes. A mapped window's state
 * belongs to the window manager, so a message asks for the change; for an unmapped window the
 * property is rewritten directly, keeping its other states.
 */
#include "desktop/TaskbarHint.h"

#include "desktop/X11Connection.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace lullet {

namespace {

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
  xcb_query_tree_reply_t* reply =
      xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
  std::free(reply);
  return root;
}

}  // namespace

void setSkipTaskbar(QWidget& window, bool skip, bool mapped) {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  // winId() creates the native window if there is none yet, so the id can be used before the first
  // show.
  const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t state = internX11Atom(connection, "_NET_WM_STATE", false);
  const xcb_atom_t skipTaskbar = internX11Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR", false);
  const xcb_atom_t skipPager = internX11Atom(connection, "_NET_WM_STATE_SKIP_PAGER", false);
  if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) return;

  if (mapped) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = state;
    event.data.data32[0] = skip ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    event.data.data32[1] = skipTaskbar;
    event.data.data32[2] = skipPager;
    event.data.data32[3] = 1;  // from a normal application
    // Sent to the root window with the substructure masks, because the window manager listens
    // there; the message itself names the window meant.
    xcb_send_event(connection, 0, rootOf(connection, id),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  } else {
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
      atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    // Both atoms are removed before they are added, so repeated calls leave no duplicates: a list
    // of ABOVE and SKIP_TASKBAR becomes ABOVE, SKIP_TASKBAR, SKIP_PAGER.
    std::erase(atoms, skipTaskbar);
    std::erase(atoms, skipPager);
    if (skip) {
      atoms.push_back(skipTaskbar);
      atoms.push_back(skipPager);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
  }
  // xcb buffers requests; without the flush this one could wait until something else is sent.
  xcb_flush(connection);
}

}  // namespace lullet
