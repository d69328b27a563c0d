#include "VelmoraIcons.h"

#include "VelmoraAppId.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resources live in a static library; they are registered by hand before the first use.
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace
{
// Pixel sizes drawn for each icon: the 32 x 32 design size and twice it for dense screens.
constexpr int kIconPixels[] = {32, 64};

QPixmap RenderSvg(QSvgRenderer& renderer, int nPixels)
{
    QPixmap pixmap(nPixels, nPixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
} // namespace

QIcon VelmoraIcon(int nId)
{
    static const bool bRegistered = (InitIconResources(), true);
    (void)bRegistered;
    if (nId < kFirstIconId || nId > kLastIconId)
    {
        return QIcon();
    }
    QSvgRenderer renderer(QStringLiteral(":/velmora/icons/%1.svg").arg(nId));
    if (!renderer.isValid())
    {
        return QIcon();
    }
    QIcon icon;
    for (const int nPixels : kIconPixels)
    {
        icon.addPixmap(RenderSvg(renderer, nPixels));
    }
    return icon;
}

QIcon VelmoraAppIcon()
{
    constexpr int kAppIcon = 128;
    return QIcon::fromTheme(QString::fromLatin1(kVelmoraAppId), VelmoraIcon(kAppIcon));
}
