#pragma once

// The program's version: shown in the main window's information line and sent with the help page
// request.
inline constexpr char kVelmoraVersion[] = "1.0.0.3";
