/*
 * Asks the X server, over the toolkit's own xcb connection, whether a window can still be seen.
 * The constructor finds the connection, a root window and two atoms; without a connection the
 * methods answer at once with viewable, not covered and no notice. listenToStacking makes the root
 * window report property changes, and noticeFor sorts such events without asking the server
 * anything. A notice is a hint: isViewable and isCovered read the state as it is at the call, and
 * take a failed reply as unknown.
 */
#include "platform/X11WindowFacts.h"

#include <QGuiApplication>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace lullet {

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they go back through free,
// not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The 0 after the connection has the server create a name it doesn't know yet, so the atom is good
// even before a window manager has used it. A failed request gives 0, which is no atom.
std::uint32_t internAtom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : 0;
}

}  // namespace

X11WindowFacts::X11WindowFacts() {
  // Without an application object, or on a platform other than X11, connection_ stays null, and
  // that is what each public method tests first.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  connection_ = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  if (!screen) {
    connection_ = nullptr;
    return;
  }
  root_ = screen->root;
  stackingAtom_ = internAtom(connection_, "_NET_CLIENT_LIST_STACKING");
  activeAtom_ = internAtom(connection_, "_NET_ACTIVE_WINDOW");
}

void X11WindowFacts::listenToStacking() {
  if (!connection_) return;
  Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, root_), nullptr));
  if (!attributes) return;
  if (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) return;
  // The server keeps one event mask per client and window, and a change replaces it whole. The
  // toolkit shares this connection, so its bits must be carried over, or it would stop getting its
  // own root events.
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  // No reply is waited for here, so without the flush the request could stay in the output buffer.
  xcb_flush(connection_);
}

X11WindowFacts::Notice X11WindowFacts::noticeFor(const void* xcbEvent, std::uint32_t id) const {
  if (!connection_ || !xcbEvent || id == 0) return Notice::None;
  const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
  // The top bit only marks an event sent by a client with SendEvent. Masking it lets both kinds
  // match: 0x92 and 0x12 are both an unmap notice.
  switch (event->response_type & 0x7f) {
    case XCB_UNMAP_NOTIFY: {
      const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(xcbEvent);
      return unmap->window == id ? Notice::Unmapped : Notice::None;
    }
    // Partly and fully obscured both count, whatever window lies on top; exempt windows are told
    // apart only in isCovered.
    case XCB_VISIBILITY_NOTIFY: {
      const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(xcbEvent);
      return visibility->window == id && visibility->state != XCB_VISIBILITY_UNOBSCURED
                 ? Notice::Obscured
                 : Notice::None;
    }
    // Restacking is reported on the root window, so `id` plays no part: the notice may concern
    // other windows altogether.
    case XCB_PROPERTY_NOTIFY: {
      const auto* property = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
      const bool stacking = property->atom == stackingAtom_ || property->atom == activeAtom_;
      return property->window == root_ && stacking ? Notice::Restacked : Notice::None;
    }
    default:
      return Notice::None;
  }
}

bool X11WindowFacts::isViewable(std::uint32_t id) const {
  if (!connection_ || id == 0) return true;
  Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, id), nullptr));
  // Viewable asks more than mapped: a mapped window inside an unmapped frame is not viewable. A
  // failed reply counts as viewable.
  return !attributes || attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

namespace {

// A window's outline in root coordinates, empty when it is not viewable or gone.
QRect viewableOutline(xcb_connection_t* connection, std::uint32_t root, std::uint32_t id) {
  // All three requests go out before the first reply is awaited, so they share about one round
  // trip instead of taking three.
  const auto attributesCookie = xcb_get_window_attributes(connection, id);
  const auto geometryCookie = xcb_get_geometry(connection, id);
  const auto placeCookie = xcb_translate_coordinates(connection, id, root, 0, 0);
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, geometryCookie, nullptr));
  Reply<xcb_translate_coordinates_reply_t> place(
      xcb_translate_coordinates_reply(connection, placeCookie, nullptr));
  if (!attributes || !geometry || !place || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
    return QRect();
  // The place is the window's inner corner moved into root coordinates, since x and y from the
  // geometry are relative to the parent. The size leaves out the X border.
  return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

}  // namespace

namespace {

// The child of the root window that holds `id`: the window manager's frame around it, or the
// window itself when it is not framed. 0 when it is gone.
std::uint32_t topLevelOf(xcb_connection_t* connection, std::uint32_t root, std::uint32_t id) {
  // Each step up costs a round trip, so the climb is capped at 16. The root's own parent is 0,
  // which ends the loop when `id` is the root itself.
  for (int depth = 0; depth < 16 && id != 0; ++depth) {
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    if (!tree) return 0;
    if (tree->parent == root) return id;
    id = tree->parent;
  }
  return 0;
}

}  // namespace

bool X11WindowFacts::isCovered(std::uint32_t id, const QList<std::uint32_t>& exempt) const {
  if (!connection_ || id == 0) return false;
  // Only children of the root are stacked against each other, so both our window and the exempt
  // ones are first traced to their top levels.
  const std::uint32_t ours = topLevelOf(connection_, root_, id);
  if (ours == 0) return false;
  QList<std::uint32_t> exemptTops;
  // An exempt window that is gone adds 0, which matches no child.
  for (std::uint32_t other : exempt) exemptTops.append(topLevelOf(connection_, root_, other));
  // The real stacking order, bottom to top, docks and panels included (a window manager's
  // stacking list leaves those out, and may lag behind).
  Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (children[i] == ours) at = i;
  }
  // The tree was read after the climb, so the window may have been closed or reframed in between.
  if (at < 0) return false;
  const QRect outline = viewableOutline(connection_, root_, ours);
  if (outline.isEmpty()) return false;
  // Children run from bottom to top, so those after `at` lie above: with four children and `at` 2,
  // only index 3 is looked at. Hidden ones have an empty outline, which intersects nothing.
  for (int i = at + 1; i < count; ++i) {
    if (exemptTops.contains(children[i])) continue;
    if (viewableOutline(connection_, root_, children[i]).intersects(outline)) return true;
  }
  return false;
}

}  // namespace lullet
