#include "HelpPage.h"

#include "VelmoraSettings.h"
#include "VelmoraVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{
// Folders that may hold the help pages, relative to the executable's folder: the build tree's copy
// first, then the installed one (bin/ and share/ side by side).
constexpr const char* kHelpFolders[] = {"help", "../share/velmora/help"};
} // namespace

QString BundledHelpAddress(const QString& strExeDir)
{
    const QDir exeDir(strExeDir);
    QString strFolder = QDir::cleanPath(exeDir.absoluteFilePath(QString::fromUtf8(kHelpFolders[0])));
    for (const char* pszFolder : kHelpFolders)
    {
        const QString strCandidate = QDir::cleanPath(exeDir.absoluteFilePath(QString::fromUtf8(pszFolder)));
        if (QFileInfo(strCandidate).isDir())
        {
            strFolder = strCandidate;
            break;
        }
    }
    // Encoded, so that a '#' or '?' in the folder's name stays part of the path.
    return QUrl::fromLocalFile(strFolder).toString(QUrl::FullyEncoded);
}

QString HelpAddress()
{
    const CVelmoraSettings settings;
    return settings.GetProfileString(kSettingHelpAddress,
                                     BundledHelpAddress(QCoreApplication::applicationDirPath()));
}

QUrl HelpPageUrl(const QString& strAddress)
{
    return QUrl(strAddress + QString::fromUtf8(kHelpPagePath) + QString::fromUtf8(kVelmoraVersion));
}
