#include "DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

namespace
{
// nUnits x nBase / nDiv rounded half away from zero, as dialog units are mapped on the platform
// they come from.
int MulDivRound(int nUnits, int nBase, int nDiv)
{
    const long long nProduct = static_cast<long long>(nUnits) * nBase;
    const long long nHalf = nDiv / 2;
    return static_cast<int>(nProduct >= 0 ? (nProduct + nHalf) / nDiv : (nProduct - nHalf) / nDiv);
}

// A positive extent never collapses to nothing: a one-unit line stays visible.
int Extent(int nPixels, int nUnits)
{
    return nUnits > 0 ? std::max(nPixels, 1) : nPixels;
}
} // namespace

CDialogUnits CDialogUnits::ForFont(const QFont& font)
{
    // The average advance of the 52 Latin letters, rounded as the templates' home platform does. The
    // font's declared average width will not do: in a CJK font it is that of the full-width characters,
    // twice the Latin one, which would double every horizontal distance.
    const QFontMetrics metrics(font);
    const int nLetters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return CDialogUnits((nLetters / 26 + 1) / 2, metrics.height());
}

int CDialogUnits::MapX(int nUnits) const
{
    return MulDivRound(nUnits, m_nBaseX, 4);
}

int CDialogUnits::MapY(int nUnits) const
{
    return MulDivRound(nUnits, m_nBaseY, 8);
}

QRect CDialogUnits::MapRect(int nX, int nY, int nWidth, int nHeight) const
{
    // Each edge is mapped on its own, so controls that touch in dialog units touch in pixels.
    const int nLeft = MapX(nX);
    const int nTop = MapY(nY);
    return QRect(nLeft, nTop, Extent(MapX(nX + nWidth) - nLeft, nWidth),
                 Extent(MapY(nY + nHeight) - nTop, nHeight));
}

QFont DialogFont(int nPointSize)
{
    QFont font = QApplication::font();
    font.setPointSize(nPointSize);
    return font;
}
