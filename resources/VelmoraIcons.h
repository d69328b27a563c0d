#pragma once

#include <QIcon>

// The program's icons, numbered as their resources: 128 the application, 129 to 134 the six
// waveforms, 135 to 138 and 141 the operator connections, 139 typing (a letter A), 140 playing
// (piano keys). A null icon for any other number.
QIcon VelmoraIcon(int nId);

constexpr int kFirstIconId = 128;
constexpr int kLastIconId = 141;
