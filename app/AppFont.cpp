#include "AppFont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace
{
// In order of preference. The size is left alone: each dialog sets its own from its template.
constexpr const char* kFontFamilies[] = {"MS UI Gothic", "Noto Sans CJK JP"};
} // namespace

void UseJapaneseCapableFont()
{
    const QStringList families = QFontDatabase::families();
    for (const char* pszFamily : kFontFamilies)
    {
        if (families.contains(QLatin1String(pszFamily)))
        {
            QFont font = QApplication::font();
            font.setFamily(QLatin1String(pszFamily));
            QApplication::setFont(font);
            return;
        }
    }
}
