#pragma once

// Gives the program the desktop file name of its installed menu entry (<id>.desktop, without the
// suffix), so that desktops match its windows with the entry and its icon (on Wayland it is the
// window's app id). Call before the QApplication is made.
void AnnounceDesktopEntry();
