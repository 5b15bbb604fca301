// x11-check: tells the launcher whether the X display Qt's X11 platform would open (DISPLAY,
// with the user's X authority) accepts this user's connection, so that an unreachable display
// is reported in one line rather than by Qt's abort. It asks through libxcb, as Qt does, so that
// every form of display name Qt takes is read the same way. Takes no arguments.
// Exit status: 0 when the display accepted the connection, 1 otherwise. A display that never
// answers leaves it waiting: the launcher bounds it with a timeout.
#include <xcb/xcb.h>

int main() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const int error = xcb_connection_has_error(connection);
  xcb_disconnect(connection); // also frees the object of a failed connection
  return error == 0 ? 0 : 1;
}
