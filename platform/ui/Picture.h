#pragma once

#include "Graphic.h"

#include <memory>

namespace Platform {

class TBitmap;

/// Holds one picture of whatever kind its file was: PNG, GIF (with its frames) or another format Qt reads.
class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;

    QString ClassName() const override { return QStringLiteral("TPicture"); }
    void Assign(const TPersistent& Source) override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    /// Takes a copy of graphic (nullptr empties the picture).
    void SetGraphic(const TGraphic* graphic);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    /// Raises Platform::Exception when the file holds no picture Qt can read.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName) const;

    std::function<void()> OnChange;

private:
    void Adopt(std::unique_ptr<TGraphic> graphic);
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
};

/// A new empty graphic of the same class as graphic, for copies.
std::unique_ptr<TGraphic> NewGraphicLike(const TGraphic& graphic);

} // namespace Platform
