#include "AppFont.h"
#include "CommandLine.h"
#include "DesktopIdentity.h"
#include "DisplayCheck.h"
#include "MidiInput.h"
#include "RtAudioDevice.h"
#include "VelmoraApp.h"

#include <QApplication>

#include <cstdio>

namespace
{
void Print(std::FILE* pStream, const QString& strText)
{
    std::fputs(strText.toLocal8Bit().constData(), pStream);
}

// --help, --version or a refused command line: printed without opening a display. A core
// application exists only so that the usage line names the program as it was started.
int PrintForCommandLine(const CCommandLine& commandLine, StartupAction action, int argc, char** argv)
{
    QCoreApplication core(argc, argv);
    switch (action)
    {
    case StartupAction::PrintHelp:
        Print(stdout, commandLine.HelpText());
        return kExitDone;
    case StartupAction::PrintVersion:
        Print(stdout, CCommandLine::VersionText());
        return kExitDone;
    default:
        Print(stderr, QStringLiteral("velmora: %1\n").arg(commandLine.Problem()));
        Print(stderr, commandLine.HelpText());
        return kExitUsage;
    }
}
} // namespace

int main(int argc, char** argv)
{
    CCommandLine commandLine;
    const StartupAction action = commandLine.Parse(ArgumentList(argc, argv));
    if (action != StartupAction::Run)
        return PrintForCommandLine(commandLine, action, argc, argv);
    // Qt aborts when its desktop platform finds no display; say what is missing instead.
    if (!ProcessHasDisplay(argc, argv))
    {
        std::fprintf(stderr, "%s\n", kNoDisplayMessage);
        return kExitNoDisplay;
    }
    AnnounceDesktopEntry();
    QApplication application(argc, argv);
    UseJapaneseCapableFont();
    // The program plays MIDI too: on the ALSA sequencer, and on JACK when it plays through JACK
    // (LoadSettings).
    g_midiInputOptions.emplace();
    CVelmoraApp app(MakeConfiguredDeviceFactory());
    app.InitInstance();
    return kExitDone;
}
