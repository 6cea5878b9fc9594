/* Input for a headless KWin, which has no input devices: "kwin-fake-input key" presses and
 * releases Shift, "kwin-fake-input move" moves the pointer one pixel and back, each through
 * KWin's own fake input protocol, as a user's keyboard or mouse would. KWin lists the protocol
 * only to programs it trusts, or to all with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1. Exits 0 once
 * KWin has taken the input, 1 when it does not offer the protocol, 2 without a compositor. */
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* fake;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  /* Version 4 brings the keyboard. */
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener listener = {global, global_remove};

int main(int argc, char** argv) {
  const int key = argc > 1 && strcmp(argv[1], "key") == 0;
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) return 2;
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, NULL);
  wl_display_roundtrip(display);
  if (!fake) {
    fprintf(stderr, "kwin-fake-input: KWin offers no org_kde_kwin_fake_input version 4\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fake, "Lullet's tests", "standing for the user");
  if (key) {
    enum { LEFT_SHIFT = 42 }; /* linux/input-event-codes.h */
    org_kde_kwin_fake_input_keyboard_key(fake, LEFT_SHIFT, WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(fake, LEFT_SHIFT, WL_KEYBOARD_KEY_STATE_RELEASED);
  } else {
    org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_int(1), 0);
    org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_int(-1), 0);
  }
  const int ok = wl_display_roundtrip(display) >= 0;
  wl_display_disconnect(display);
  return ok ? 0 : 2;
}
