/* Waits for a tray icon to be embedded and prints, in ms since a given moment, when it was.
 *
 * Usage: traywatch START_US TIMEOUT_MS
 *   START_US  the launch moment, microseconds since the epoch (bash: ${EPOCHREALTIME/./})
 * Prints "tray_ms N" (-1 when nothing was embedded within TIMEOUT_MS), then the icon window's
 * "pid N" (_NET_WM_PID, -1 when unset) and "class NAME" (WM_CLASS, - when unset).
 *
 * An icon is a window with _XEMBED_INFO that belongs to another X client than the tray but lies
 * inside one of the tray's windows. Windows of one client share the bits above the server's
 * resource mask (the server is started with -maxclients 256, so 21 bits). The side-by-side run
 * launches one program at a time on an empty tray, so any icon there is that program's; its PID or
 * class are printed only to check that. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

#define CLIENT(w) ((unsigned long)(w) >> 21)

static long long now_us(void) {
  struct timeval tv;
  gettimeofday(&tv, NULL);
  return (long long)tv.tv_sec * 1000000 + tv.tv_usec;
}

static Atom xembed_info, tray_selection, wm_pid;
static Window found;

static int has_property(Display* d, Window w, Atom property) {
  Atom type = None;
  int format;
  unsigned long items, after;
  unsigned char* data = NULL;
  int has = XGetWindowProperty(d, w, property, 0, 2, False, AnyPropertyType, &type, &format, &items,
                               &after, &data) == Success &&
            type != None;
  if (data) XFree(data);
  return has;
}

/* Walks the tree; `inside` says whether an ancestor belongs to the tray's client. */
static void visit(Display* d, Window w, unsigned long tray_client, int inside) {
  Window r, parent, *children = NULL;
  unsigned int n = 0;
  if (found || !XQueryTree(d, w, &r, &parent, &children, &n)) return;
  if (inside && CLIENT(w) != tray_client && has_property(d, w, xembed_info)) found = w;
  int below = inside || CLIENT(w) == tray_client;
  for (unsigned int i = 0; i < n && !found; i++) visit(d, children[i], tray_client, below);
  if (children) XFree(children);
}

static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0; /* windows come and go while the tree is walked */
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: traywatch START_US TIMEOUT_MS\n");
    return 2;
  }
  long long start = atoll(argv[1]);
  long long timeout_us = atoll(argv[2]) * 1000;
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  XSetErrorHandler(ignore_errors);
  xembed_info = XInternAtom(d, "_XEMBED_INFO", False);
  wm_pid = XInternAtom(d, "_NET_WM_PID", False);
  char name[64];
  snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", DefaultScreen(d));
  tray_selection = XInternAtom(d, name, False);
  Window root = DefaultRootWindow(d);
  long long at = -1;
  struct timespec pause = {0, 2000000}; /* 2 ms */
  while (now_us() - start < timeout_us) {
    Window owner = XGetSelectionOwner(d, tray_selection);
    /* No server grab: that would hold up the program being measured. */
    if (owner != None) visit(d, root, CLIENT(owner), 0);
    if (found) {
      at = now_us() - start;
      break;
    }
    nanosleep(&pause, NULL);
  }
  printf("tray_ms %.1f\n", at < 0 ? -1.0 : at / 1000.0);
  long pid = -1;
  const char* klass = "-";
  XClassHint hint = {NULL, NULL};
  if (found) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(d, found, wm_pid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data && items == 1)
      pid = (long)*(unsigned long*)data;
    if (data) XFree(data);
    if (XGetClassHint(d, found, &hint) && hint.res_name) klass = hint.res_name;
  }
  printf("pid %ld\nclass %s\n", pid, klass);
  XCloseDisplay(d);
  return 0;
}
