#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace lullet {

// The toolkit's connection to the X server, or null where the program does not run on X11.
xcb_connection_t* x11Connection();

// The atom named `name`, asked with one round trip; 0 when the server gives none (with
// `onlyIfExists`, a name nobody has used yet).
std::uint32_t internX11Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists);

}  // namespace lullet
