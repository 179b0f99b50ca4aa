#pragma once

#include "Persistent.h"
#include "Rect.h"

#include <QImage>

#include <functional>

namespace Platform {

class TCanvas;

/// Base of pictures that can be drawn on a canvas and loaded from or saved to files.
class TGraphic : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TGraphic"); }

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }

    /// Draws the picture stretched into rect with the given opacity (255 = opaque).
    virtual void Draw(TCanvas& canvas, const TRect& rect, std::uint8_t opacity) const = 0;
    /// The picture as it shows (its current frame for animations), premultiplied ARGB.
    virtual QImage ToImage() const = 0;

    /// Raises Platform::Exception when the file cannot be read or written.
    virtual void LoadFromFile(const QString& fileName) = 0;
    virtual void SaveToFile(const QString& fileName) const = 0;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

    std::function<void()> OnChange;

protected:
    void Changed();

private:
    bool FTransparent = false;
};

} // namespace Platform
