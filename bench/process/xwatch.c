/* Waits for the windows of a program that was started at a given moment and prints, in ms since
 * then, when its first top-level window was mapped and when its tray icon was embedded.
 *
 * Usage: xwatch START_US WM_CLASS_NAME TIMEOUT_MS
 *   START_US   the launch moment, microseconds since the epoch (bash: ${EPOCHREALTIME/./})
 * Prints "mapped_ms N" and "tray_ms N" (-1 for what did not happen within TIMEOUT_MS). The tray icon
 * is the program's window with _XEMBED_INFO that the tray (the owner of _NET_SYSTEM_TRAY_S<n>) has
 * taken in; Qt puts _XEMBED_INFO on its other windows too, so that alone does not tell. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/time.h>
#include <time.h>

static long long now_us(void) {
  struct timeval tv;
  gettimeofday(&tv, NULL);
  return (long long)tv.tv_sec * 1000000 + tv.tv_usec;
}

static Atom xembed_info, tray_selection;
static const char* wanted;
static int mapped, tray;

static int ours(Display* d, Window w) {
  XClassHint hint;
  if (!XGetClassHint(d, w, &hint)) return 0;
  int match = hint.res_name && strcasecmp(hint.res_name, wanted) == 0;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

static int has_xembed_info(Display* d, Window w) {
  Atom type = None;
  int format;
  unsigned long items, after;
  unsigned char* data = NULL;
  int found = XGetWindowProperty(d, w, xembed_info, 0, 2, False, AnyPropertyType, &type, &format,
                                 &items, &after, &data) == Success &&
              type != None;
  if (data) XFree(data);
  return found;
}

static Window parent_of(Display* d, Window w) {
  Window r, parent = None, *children = NULL;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &r, &parent, &children, &n)) return None;
  if (children) XFree(children);
  return parent;
}

/* Whether `w` lies inside the tray. The tray is the selection owner's window, or the window that
 * holds it (fluxbox keeps a 1x1 owner inside its tray). */
static int in_tray(Display* d, Window w, Window root) {
  Window owner = XGetSelectionOwner(d, tray_selection);
  if (owner == None) return 0;
  Window holder = parent_of(d, owner);
  for (w = parent_of(d, w); w != root && w != None; w = parent_of(d, w)) {
    if (w == owner || w == holder) return 1;
  }
  return 0;
}

static void visit(Display* d, Window w, Window root) {
  Window r, parent, *children = NULL;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &r, &parent, &children, &n)) return;
  if (w != root && ours(d, w)) {
    const int icon = has_xembed_info(d, w) && in_tray(d, w, root);
    if (icon) tray = 1;
    XWindowAttributes a;
    if (!icon && !mapped && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
        a.override_redirect == False) {
      mapped = 1;
    }
  }
  for (unsigned int i = 0; i < n; i++) visit(d, children[i], root);
  if (children) XFree(children);
}

static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0; /* windows come and go while the tree is walked */
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: xwatch START_US WM_CLASS_NAME TIMEOUT_MS\n");
    return 2;
  }
  long long start = atoll(argv[1]);
  wanted = argv[2];
  long long timeout_us = atoll(argv[3]) * 1000;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  XSetErrorHandler(ignore_errors);
  xembed_info = XInternAtom(d, "_XEMBED_INFO", False);
  char name[64];
  snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", DefaultScreen(d));
  tray_selection = XInternAtom(d, name, False);
  Window root = DefaultRootWindow(d);
  long long mapped_at = -1, tray_at = -1;
  struct timespec pause = {0, 2000000}; /* 2 ms */
  while (now_us() - start < timeout_us && (mapped_at < 0 || tray_at < 0)) {
    /* No server grab: that would hold up the program being measured. */
    visit(d, root, root);
    long long t = now_us() - start;
    if (mapped && mapped_at < 0) mapped_at = t;
    if (tray && tray_at < 0) tray_at = t;
    nanosleep(&pause, NULL);
  }
  printf("mapped_ms %.1f\ntray_ms %.1f\n", mapped_at < 0 ? -1.0 : mapped_at / 1000.0,
         tray_at < 0 ? -1.0 : tray_at / 1000.0);
  XCloseDisplay(d);
  return 0;
}
