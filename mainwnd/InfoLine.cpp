/*
 * Builds the information text: voices, rate and thread mode, then a last line that is either the
 * version or a problem.
 */
#include "InfoLine.h"

#include "DeviceStatus.h"
#include "LoadSettings.h"
#include "VelmoraVersion.h"

QString ComposeInfoLine(int nPolyphony, int nSampleRate, int nThreads)
{
    return ComposeInfoText(nPolyphony, nSampleRate, nThreads, QString());
}

QString ComposeInfoText(int nPolyphony, int nSampleRate, int nThreads, const QString& strProblem)
{
    // Any thread count above 1 runs the second oscillator thread.
    const char* pszThreads = nThreads > 1 ? "Dual Oscillator Threads" : "Single Oscillator Thread";
    // Any non-empty problem replaces the version line.
    const QString strLastLine =
        strProblem.isEmpty() ? QStringLiteral("Version %1").arg(QLatin1String(kVelmoraVersion)) : strProblem;
    // For example, 16, 44100 and 2 with no problem give "16 Note Polyphonic", then "44100 Hz /
    // Dual Oscillator Threads", then "Version " and the version.
    return QStringLiteral("%1 Note Polyphonic\n%2 Hz / %3\n%4")
        .arg(nPolyphony)
        .arg(nSampleRate)
        .arg(QLatin1String(pszThreads), strLastLine);
}

QString CurrentProblemLine()
{
    const std::string strProblem = DeviceProblem();
    // A device problem takes precedence; the settings notice is used only when the device reports
    // none.
    return QString::fromStdString(strProblem.empty() ? g_strSettingsNotice : strProblem);
}
