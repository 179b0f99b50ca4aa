/*
 * Keeps the list of form pointers in the order they were added, and works out which font names can
 * be offered.
 */
#include "Screen.h"

#include "Graphics.h"

#include <QFontDatabase>

#include <algorithm>

namespace Platform {

bool TScreen::HasForm(const TForm* form) const
{
    return std::find(FForms.begin(), FForms.end(), form) != FForms.end();
}

QStringList TScreen::Fonts() const
{
    // A substituted name is added only when the family standing in for it is installed, compared
    // without regard to case.
    QStringList fonts = QFontDatabase::families();
    for (const QString& name : SubstitutedFontNames())
        if (fonts.contains(SubstituteFont(name).Family, Qt::CaseInsensitive))
            fonts.append(name);
    return fonts;
}

void TScreen::AddForm(TForm* form)
{
    FForms.push_back(form);
}

void TScreen::RemoveForm(TForm* form)
{
    std::erase(FForms, form);
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

} // namespace Platform
