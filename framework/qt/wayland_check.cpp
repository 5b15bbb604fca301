// wayland-check: tells the launcher whether the Wayland display Qt's Wayland platform would open
// (WAYLAND_DISPLAY, or wayland-0, in XDG_RUNTIME_DIR unless it is a path) is served by a
// compositor, so that a socket no compositor serves any more is reported in one line rather than
// by Qt's abort. It connects through libwayland-client, as Qt does, and waits for the compositor's
// answer to one request, as Qt does before it opens a window. Takes no arguments.
// Exit status: 0 when the compositor answered, 1 otherwise. A compositor that takes the
// connection and never answers leaves it waiting: the launcher bounds it with a timeout.
#include <wayland-client.h>

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display)
    return 1;
  const int answered = wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return answered >= 0 ? 0 : 1;
}
