/*
 * Sets Qt's desktop file name to the program's application id.
 */
#include "DesktopIdentity.h"

#include "VelmoraAppId.h"

#include <QGuiApplication>

void AnnounceDesktopEntry()
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kVelmoraAppId));
}
