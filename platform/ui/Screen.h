#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Platform {

class TForm;

/// The screen object: the forms that exist, in the order they were created, and the fonts.
class TScreen {
public:
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TForm* Forms(int index) const { return FForms.at(static_cast<std::size_t>(index)); }
    const std::vector<TForm*>& FormList() const { return FForms; }
    bool HasForm(const TForm* form) const;

    /// The installed font families, plus the names of the original platform's fonts whose
    /// stand-in is installed.
    QStringList Fonts() const;

private:
    friend class TForm;
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);

    std::vector<TForm*> FForms;
};

/// The one screen object.
TScreen& Screen();

} // namespace Platform
