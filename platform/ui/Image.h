#pragma once

#include "GraphicControl.h"
#include "Picture.h"

namespace Platform {

/// Shows a picture: at its own size, stretched, or scaled keeping its proportions; optionally centred.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    QString ClassName() const override { return QStringLiteral("TImage"); }
    const TPropertyList& PublishedProperties() const override;

    TPicture& Picture() { return *FPicture; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    /// Scales the picture down (or, with Stretch, up) to fit, keeping its proportions.
    bool Proportional() const { return FProportional; }
    void SetProportional(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    /// Sizes the control to the picture.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

    /// Where the picture lands within the control.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged();

    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FProportional = false;
    bool FCenter = false;
    bool FTransparent = false;
    bool FAutoSize = false;
};

} // namespace Platform
