#pragma once

#include <string_view>

// What main() prints and exits with when there is no display to open the window on.
inline constexpr char kNoDisplayMessage[] =
    "velmora: no display found; start it from a desktop session (DISPLAY/WAYLAND_DISPLAY not set)";

// Whether the window can be opened. strPlatform is the Qt platform asked for (the -platform argument
// or QT_QPA_PLATFORM; empty for Qt's own choice), strDisplay and strWaylandDisplay the variables
// DISPLAY and WAYLAND_DISPLAY. On Linux the desktop platforms (X11, Wayland, and Qt's default choice
// among them) need one of the two variables; other platforms (offscreen, vnc, ...) need none.
// Elsewhere there is always a display.
bool DisplayAvailable(std::string_view strPlatform, std::string_view strDisplay,
                      std::string_view strWaylandDisplay);

// DisplayAvailable for this process: its command line and environment.
bool ProcessHasDisplay(int argc, char** argv);
