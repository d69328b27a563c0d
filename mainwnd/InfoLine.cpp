#include "InfoLine.h"

#include "VelmoraVersion.h"

QString ComposeInfoLine(int nPolyphony, int nSampleRate, int nThreads)
{
    // Any thread count above 1 runs the second oscillator thread.
    const char* pszThreads = nThreads > 1 ? "Dual Oscillator Threads" : "Single Oscillator Thread";
    return QStringLiteral("%1 Note Polyphonic\n%2 Hz / %3\nVersion %4")
        .arg(nPolyphony)
        .arg(nSampleRate)
        .arg(QLatin1String(pszThreads), QLatin1String(kVelmoraVersion));
}
