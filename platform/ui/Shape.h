/*
 * Declares a graphic control whose state is a shape type, a pen and a brush, which Paint turns
 * into an outline on the canvas.
 */
#pragma once

#include "GraphicControl.h"

namespace Platform {

enum class TShapeType : std::uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

/// A rectangle, rounded rectangle or ellipse drawn with its own pen and brush.
class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;

    QString ClassName() const override { return QStringLiteral("TShape"); }
    const TPropertyList& PublishedProperties() const override;

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType value);
    TPen& Pen() { return *FPen; }
    TBrush& Brush() { return *FBrush; }

protected:
    void Paint() override;

private:
    TShapeType FShape = TShapeType::stRectangle;
    // Owned by the shape and handed out by reference. Their OnChange is taken by the shape's
    // repaint, so replacing it stops repainting on changes.
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
};

} // namespace Platform
