#include "AppFont.h"
#include "DisplayCheck.h"
#include "RtAudioDevice.h"
#include "VelmoraApp.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Qt aborts when its desktop platform finds no display; say what is missing instead.
    if (!ProcessHasDisplay(argc, argv))
    {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return 1;
    }
    QApplication application(argc, argv);
    UseJapaneseCapableFont();
    CVelmoraApp app(MakeConfiguredDeviceFactory());
    app.InitInstance();
    return 0;
}
