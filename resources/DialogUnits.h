#pragma once

#include <QFont>
#include <QRect>

// Dialog units of a font: a horizontal unit is a quarter of the font's average character width (the
// average advance of the Latin letters), a vertical unit an eighth of its line height, so a template
// keeps its proportions in any font.
class CDialogUnits
{
public:
    CDialogUnits(int nBaseX, int nBaseY) : m_nBaseX(nBaseX), m_nBaseY(nBaseY) {}
    static CDialogUnits ForFont(const QFont& font);

    // Pixels for dialog units, rounded to the nearest pixel.
    int MapX(int nUnits) const;
    int MapY(int nUnits) const;
    // A rectangle in pixels, each edge mapped on its own; a non-empty extent stays at least one pixel.
    QRect MapRect(int nX, int nY, int nWidth, int nHeight) const;

    int BaseX() const { return m_nBaseX; } // average character width, pixels
    int BaseY() const { return m_nBaseY; } // line height, pixels

private:
    int m_nBaseX;
    int m_nBaseY;
};

// The dialog font of a template: the application's default font family at nPointSize points (the
// fonts the templates name are Windows fonts that need not exist here).
QFont DialogFont(int nPointSize);
