#pragma once

// The program's reverse-DNS id (set once in the top-level CMakeLists.txt): the installed desktop
// entry is <id>.desktop, the hicolor theme icon is named <id>, and the window announces <id> as its
// desktop file name so that desktops match the running window with both.
inline constexpr char kVelmoraAppId[] = VELMORA_APP_ID;
