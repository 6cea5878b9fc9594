#include "desktop/X11WindowFacts.h"

#include "desktop/X11Connection.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace lullet {

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_intern_atom_cookie_t askAtom(xcb_connection_t* connection, const char* name,
                                 bool onlyIfExists) {
  return xcb_intern_atom(connection, onlyIfExists ? 1 : 0,
                         static_cast<std::uint16_t>(std::strlen(name)), name);
}

std::uint32_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : 0;
}

// A window's outline in root coordinates, empty when it is not viewable or gone.
QRect viewableOutline(xcb_connection_t* connection, std::uint32_t root, std::uint32_t id) {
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
  return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

// The child of the root window that holds `id`: the window manager's frame around it, or the
// window itself when it is not framed. 0 when it is gone.
std::uint32_t topLevelOf(xcb_connection_t* connection, std::uint32_t root, std::uint32_t id) {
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

X11WindowFacts::X11WindowFacts() {
  connection_ = x11Connection();
  if (!connection_) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  if (!screen) {
    connection_ = nullptr;
    return;
  }
  root_ = screen->root;
  // All asked at once, then all answers read: one wait for the server instead of one each. A
  // rest makes these facts for every window it shows, just before its first frame.
  const std::pair<std::uint32_t*, const char*> atoms[] = {
      {&stackingAtom_, "_NET_CLIENT_LIST_STACKING"},
      {&activeAtom_, "_NET_ACTIVE_WINDOW"},
      {&stateAtom_, "_NET_WM_STATE"},
      {&fullScreenAtom_, "_NET_WM_STATE_FULLSCREEN"},
      {&aboveAtom_, "_NET_WM_STATE_ABOVE"},
      {&belowAtom_, "_NET_WM_STATE_BELOW"},
      {&wmCheckAtom_, "_NET_SUPPORTING_WM_CHECK"},
  };
  std::vector<xcb_intern_atom_cookie_t> cookies;
  cookies.reserve(std::size(atoms));
  for (const auto& [atom, name] : atoms) cookies.push_back(askAtom(connection_, name, false));
  for (std::size_t i = 0; i < std::size(atoms); ++i) {
    *atoms[i].first = atomOf(connection_, cookies[i]);
  }
}

void X11WindowFacts::listenToStacking() {
  if (!connection_) return;
  Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, root_), nullptr));
  if (!attributes) return;
  if (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) return;
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
}

void X11WindowFacts::listenToFrame(std::uint32_t frame) {
  if (!connection_ || frame == 0) return;
  // Our own mask on another client's window: theirs is left as it is.
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // Checked, so that a frame gone meanwhile is an answer here rather than an error in the
  // toolkit's event queue.
  std::free(xcb_request_check(connection_, xcb_change_window_attributes_checked(
                                               connection_, frame, XCB_CW_EVENT_MASK, &mask)));
}

void X11WindowFacts::listenToVisibility(std::uint32_t id) {
  if (!connection_ || id == 0) return;
  // The toolkit's connection: its mask on the window is kept, with visibility added.
  Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, id), nullptr));
  if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_VISIBILITY_CHANGE)) return;
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
  std::free(xcb_request_check(connection_, xcb_change_window_attributes_checked(
                                               connection_, id, XCB_CW_EVENT_MASK, &mask)));
}

bool X11WindowFacts::windowManagerRunning() const {
  if (!connection_ || wmCheckAtom_ == 0) return true;
  // The check window the root names, and the one that window names: the same while a window
  // manager runs; a window manager that ended leaves the root's property pointing at nothing.
  const auto checkOf = [this](std::uint32_t window) -> std::uint32_t {
    // A check window that is gone is an answer here, not an error in the toolkit's queue.
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, wmCheckAtom_, XCB_ATOM_WINDOW, 0, 1),
        &error));
    std::free(error);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
      return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  };
  const std::uint32_t check = checkOf(root_);
  return check != 0 && checkOf(check) == check;
}

X11WindowFacts::Notice X11WindowFacts::noticeFor(const void* xcbEvent, std::uint32_t id,
                                                 std::uint32_t frame) const {
  if (!connection_ || !xcbEvent || id == 0) return Notice::None;
  const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
  switch (event->response_type & 0x7f) {
    case XCB_UNMAP_NOTIFY: {
      const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(xcbEvent);
      return unmap->window == id ? Notice::Unmapped : Notice::None;
    }
    case XCB_VISIBILITY_NOTIFY: {
      const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(xcbEvent);
      return visibility->window == id && visibility->state != XCB_VISIBILITY_UNOBSCURED
                 ? Notice::Obscured
                 : Notice::None;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* property = static_cast<const xcb_property_notify_event_t*>(xcbEvent);
      const bool stacking = property->atom == stackingAtom_ || property->atom == activeAtom_;
      return property->window == root_ && stacking ? Notice::Restacked : Notice::None;
    }
    case XCB_CONFIGURE_NOTIFY: {
      // Real ones for the window within its frame and for the frame, and the window manager's
      // synthetic ones for the window when it moves the frame.
      const auto* configure = static_cast<const xcb_configure_notify_event_t*>(xcbEvent);
      const bool ours = configure->window == id || (frame != 0 && configure->window == frame);
      if (!ours) return Notice::None;
      // fluxbox, asked for full screen while it moves the frame, at times tells the window it is
      // 65534 pixels wide and high (a size of -2); a toolkit that takes that in paints 4 billion
      // pixels, for minutes, on the user-interface thread.
      const bool synthetic = (event->response_type & 0x80) != 0;
      if (synthetic && configure->window == id &&
          beyondScreens(configure->width, configure->height))
        return Notice::SizeBeyondScreens;
      return Notice::Reconfigured;
    }
    default:
      return Notice::None;
  }
}

bool X11WindowFacts::beyondScreens(int width, int height) const {
  // The root window is as large as all monitors together.
  Reply<xcb_get_geometry_reply_t> root(
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
  return root && (width > root->width || height > root->height);
}

bool X11WindowFacts::isViewable(std::uint32_t id) const {
  if (!connection_ || id == 0) return true;
  Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, id), nullptr));
  return !attributes || attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

X11WindowFacts::Place X11WindowFacts::placeOf(std::uint32_t id) const {
  Place place;
  if (!connection_ || id == 0) return place;
  place.inside = viewableOutline(connection_, root_, id);
  place.topLevel = topLevelOf(connection_, root_, id);
  if (place.inside.isEmpty() || place.topLevel == 0) return Place{};
  place.outline =
      place.topLevel == id ? place.inside : viewableOutline(connection_, root_, place.topLevel);
  return place;
}

X11WindowFacts::WmStates X11WindowFacts::wmStatesOf(std::uint32_t id) const {
  WmStates states;
  if (!connection_ || id == 0 || stateAtom_ == 0) return states;
  Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, id, stateAtom_, XCB_ATOM_ATOM, 0, 64),
      nullptr));
  if (!state || state->type != XCB_ATOM_ATOM || state->format != 32) return states;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
  const int count = xcb_get_property_value_length(state.get()) / 4;
  states.fullScreen = false;
  for (int i = 0; i < count; ++i) {
    if (atoms[i] == fullScreenAtom_) states.fullScreen = true;
    if (atoms[i] == belowAtom_ && belowAtom_ != 0) states.below = true;
  }
  return states;
}

void X11WindowFacts::keepAbove(std::uint32_t id) const {
  if (!connection_ || id == 0 || stateAtom_ == 0) return;
  // The client messages of the Extended Window Manager Hints: 0 removes a state, 1 adds one; the
  // source 1 says an ordinary application asks.
  const auto send = [this, id](std::uint32_t action, std::uint32_t atom) {
    if (atom == 0) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = stateAtom_;
    message.data.data32[0] = action;
    message.data.data32[1] = atom;
    message.data.data32[2] = 0;
    message.data.data32[3] = 1;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
  };
  send(0, belowAtom_);
  send(1, aboveAtom_);
  xcb_flush(connection_);
}

void X11WindowFacts::raiseTopLevel(std::uint32_t id) const {
  if (!connection_ || id == 0) return;
  const std::uint32_t top = topLevelOf(connection_, root_, id);
  if (top == 0) return;
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  // Checked: a frame gone meanwhile is no error in the toolkit's queue. A window manager that
  // redirects the request decides itself, as for any raise.
  std::free(xcb_request_check(
      connection_,
      xcb_configure_window_checked(connection_, top, XCB_CONFIG_WINDOW_STACK_MODE, &above)));
}

QRect X11WindowFacts::monitorNamed(const QByteArray& name) const {
  if (!connection_ || name.isEmpty()) return QRect();
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection_, &xcb_randr_id);
  if (!randr || !randr->present) return QRect();
  // Only a name the server knows can name a monitor.
  const std::uint32_t atom = internX11Atom(connection_, name.constData(), true);
  if (atom == 0) return QRect();
  Reply<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
      connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
  if (!monitors) return QRect();
  for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    if (it.data->name == atom)
      return QRect(it.data->x, it.data->y, it.data->width, it.data->height);
  }
  return QRect();
}

bool X11WindowFacts::isCovered(std::uint32_t id, const QList<std::uint32_t>& exempt) const {
  if (!connection_ || id == 0) return false;
  const std::uint32_t ours = topLevelOf(connection_, root_, id);
  if (ours == 0) return false;
  QList<std::uint32_t> exemptTops;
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
  if (at < 0) return false;
  const QRect outline = viewableOutline(connection_, root_, ours);
  if (outline.isEmpty()) return false;
  for (int i = at + 1; i < count; ++i) {
    if (exemptTops.contains(children[i])) continue;
    if (viewableOutline(connection_, root_, children[i]).intersects(outline)) return true;
  }
  return false;
}

}  // namespace lullet
