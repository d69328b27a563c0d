#pragma once

// Where the help page is: a help address (a folder of pages, as a URL) followed by the page's path
// and the program's version as its query.

#include <QString>
#include <QUrl>

// The help address, read from section "Settings" of the store. The program never writes it; without
// it the bundled pages are used.
inline constexpr char kSettingHelpAddress[] = "HelpAddress";

// What follows the help address: the page and the query that carries the version.
inline constexpr char kHelpPagePath[] = "/Velmora/help.html?ver=";

// The folder of the help pages installed with the program whose executable is in strExeDir, as a
// file URL: strExeDir/help in a build tree, else strExeDir/../share/velmora/help of an installation
// when that exists. With neither, the build tree's place (the page then fails to open, quietly).
QString BundledHelpAddress(const QString& strExeDir);

// The stored help address, or the bundled one of the running program.
QString HelpAddress();

// strAddress + "/Velmora/help.html?ver=" + the version.
QUrl HelpPageUrl(const QString& strAddress);
