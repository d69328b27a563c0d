#include "DisplayCheck.h"

#include <cstdlib>

namespace
{
std::string_view Variable(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue != nullptr ? std::string_view(pszValue) : std::string_view();
}

// The value of "-platform name" or "--platform name" on the command line, as Qt reads it.
std::string_view PlatformArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
    {
        const std::string_view strArg(argv[i]);
        if (strArg == "-platform" || strArg == "--platform")
            return argv[i + 1];
    }
    return {};
}

#if defined(__linux__)
// Qt's default plug-in on Linux is xcb or wayland; a name may carry options after ':' and a list
// of names is separated by ';'.
bool IsDesktopPlatform(std::string_view strPlatform)
{
    return strPlatform.empty() || strPlatform.find("xcb") != std::string_view::npos ||
           strPlatform.find("wayland") != std::string_view::npos;
}
#endif
} // namespace

bool DisplayAvailable([[maybe_unused]] std::string_view strPlatform,
                      [[maybe_unused]] std::string_view strDisplay,
                      [[maybe_unused]] std::string_view strWaylandDisplay)
{
#if defined(__linux__)
    return !IsDesktopPlatform(strPlatform) || !strDisplay.empty() || !strWaylandDisplay.empty();
#else
    return true;
#endif
}

bool ProcessHasDisplay(int argc, char** argv)
{
    std::string_view strPlatform = PlatformArgument(argc, argv);
    if (strPlatform.empty())
        strPlatform = Variable("QT_QPA_PLATFORM");
    return DisplayAvailable(strPlatform, Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"));
}
