#pragma once

#include <QIcon>

// The program's icons, numbered as their resources: 128 the application, 129 to 134 the six
// waveforms, 135 to 138 and 141 the operator connections, 139 typing (a letter A), 140 playing
// (piano keys). A null icon for any other number.
QIcon VelmoraIcon(int nId);

// The application's icon for the window: the icon theme's icon named by the program's id (installed
// into the hicolor theme with the program), else the bundled icon 128.
QIcon VelmoraAppIcon();

constexpr int kFirstIconId = 128;
constexpr int kLastIconId = 141;
