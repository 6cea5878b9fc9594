/* A client that tries to keep a window of one plain colour above everything else: it maps a
 * window as large as the screen and raises it again every few milliseconds, as a user who wants
 * to get past a rest screen might. It never paints: the X server fills the window with its
 * background colour whenever any of it shows.
 *
 * Usage: raiser [--override] [--fullscreen] [--every MS] [--colour RRGGBB]
 *   --override    override-redirect: the window manager neither frames nor stacks it
 *   --fullscreen  ask the window manager for the full screen state (_NET_WM_STATE_FULLSCREEN)
 *   --every MS    raise it again every MS ms (XCB_STACK_MODE_ABOVE); without it, it is raised once,
 *                 when it is mapped
 *   --colour      its colour (default ff00ff)
 * Runs until SIGTERM or SIGINT, then prints what it saw of its own visibility (VisibilityNotify),
 * in ms since it was first mapped:
 *   raises N               how many times it asked to be raised
 *   put_back N             how many times something covered it after it had been on top
 *   first_put_back_ms N    when that happened first (-1: never)
 *   longest_on_top_ms N    the longest stretch it stayed uncovered, the last one counted up to now
 *   last_put_back_ms N     when something covered it last (-1: never)
 *   on_top_ms N            the time it spent uncovered in all
 *   alive_ms N             the time since it was mapped */
#define _POSIX_C_SOURCE 200809L

#include <xcb/xcb.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static volatile sig_atomic_t stopping;

static void stop(int signal_number) {
  (void)signal_number;
  stopping = 1;
}

static long long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
  xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
  free(reply);
  return found;
}

static void usage(void) {
  fprintf(stderr, "usage: raiser [--override] [--fullscreen] [--every MS] [--colour RRGGBB]\n");
  exit(2);
}

int main(int argc, char** argv) {
  int override = 0, fullscreen = 0;
  long every_ms = 0;
  uint32_t colour = 0xff00ff;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--override") == 0) {
      override = 1;
    } else if (strcmp(argv[i], "--fullscreen") == 0) {
      fullscreen = 1;
    } else if (strcmp(argv[i], "--every") == 0 && i + 1 < argc) {
      every_ms = strtol(argv[++i], NULL, 10);
      if (every_ms <= 0) usage();
    } else if (strcmp(argv[i], "--colour") == 0 && i + 1 < argc) {
      colour = (uint32_t)strtoul(argv[++i], NULL, 16);
    } else {
      usage();
    }
  }

  xcb_connection_t* c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "raiser: cannot open the display\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen->root_depth != 24) {
    fprintf(stderr, "raiser: a 24-bit screen is needed, this one has %u bits\n",
            screen->root_depth);
    return 1;
  }

  xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {colour, (uint32_t) override,
                             XCB_EVENT_MASK_VISIBILITY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                    screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  static const char title[] = "cover raiser";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof title - 1, title);
  if (fullscreen) {
    const xcb_atom_t state = atom(c, "_NET_WM_STATE_FULLSCREEN");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, 1, &state);
  }
  xcb_map_window(c, window);
  xcb_flush(c);

  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = stop;
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);

  const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
  long long mapped_at = -1, next_raise = 0, on_top_since = -1, on_top_ms = 0, longest = 0;
  long long first_put_back = -1, last_put_back = -1;
  long raises = 0, put_back = 0;
  struct pollfd fd = {.fd = xcb_get_file_descriptor(c), .events = POLLIN};
  while (!stopping) {
    xcb_generic_event_t* event;
    while ((event = xcb_poll_for_event(c)) != NULL) {
      const long long now = now_ms();
      switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
          if (mapped_at < 0) {
            mapped_at = now;
            /* The map put it on top; with --every the next raise is one period away. */
            ++raises;
            next_raise = now + every_ms;
          }
          break;
        case XCB_VISIBILITY_NOTIFY: {
          const xcb_visibility_notify_event_t* v = (const xcb_visibility_notify_event_t*)event;
          if (v->state == XCB_VISIBILITY_UNOBSCURED) {
            if (on_top_since < 0) on_top_since = now;
          } else if (on_top_since >= 0) {
            const long long stretch = now - on_top_since;
            on_top_ms += stretch;
            if (stretch > longest) longest = stretch;
            on_top_since = -1;
            ++put_back;
            last_put_back = now - mapped_at;
            if (first_put_back < 0) first_put_back = last_put_back;
          }
          break;
        }
        default:
          break;
      }
      free(event);
    }
    if (xcb_connection_has_error(c)) {
      fprintf(stderr, "raiser: lost the display\n");
      return 1;
    }
    int timeout = -1;
    if (mapped_at >= 0 && every_ms > 0) {
      const long long now = now_ms();
      if (now >= next_raise) {
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
        xcb_flush(c);
        ++raises;
        next_raise += every_ms;
        if (next_raise <= now) next_raise = now + every_ms; /* no bursts after a stall */
      }
      timeout = (int)(next_raise - now_ms());
      if (timeout < 0) timeout = 0;
    }
    if (poll(&fd, 1, timeout) < 0 && errno != EINTR) {
      perror("raiser: poll");
      return 1;
    }
  }

  const long long end = now_ms();
  if (on_top_since >= 0) {
    const long long stretch = end - on_top_since;
    on_top_ms += stretch;
    if (stretch > longest) longest = stretch;
  }
  printf("raises %ld\nput_back %ld\nfirst_put_back_ms %lld\nlongest_on_top_ms %lld\n", raises,
         put_back, first_put_back, longest);
  printf("last_put_back_ms %lld\non_top_ms %lld\nalive_ms %lld\n", last_put_back, on_top_ms,
         mapped_at < 0 ? 0 : end - mapped_at);
  xcb_disconnect(c);
  return 0;
}
