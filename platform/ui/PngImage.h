#pragma once

#include "Bitmap.h"

namespace Platform {

/// A PNG picture: a 32-bit bitmap whose alpha channel is drawn, saved as PNG.
class TPngImage : public TBitmap {
public:
    TPngImage();

    QString ClassName() const override { return QStringLiteral("TPngImage"); }
    void SaveToFile(const QString& fileName) const override;
};

} // namespace Platform
