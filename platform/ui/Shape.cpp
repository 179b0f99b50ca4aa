/*
 * Draws one of the shape types inside the control's bounds with a pen and brush the shape owns.
 * Changes to the type, the pen or the brush call Invalidate, and Paint then copies pen and brush
 * to the canvas, works out the outline and picks the canvas call.
 */
#include "Shape.h"

namespace Platform {

namespace {

constexpr int DefaultShapeSize = 65;
/// Rounded shapes use a corner ellipse of a quarter of their smaller side.
constexpr int CornerDivisor = 4;

} // namespace

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>())
{
    SetBounds(0, 0, DefaultShapeSize, DefaultShapeSize);
    // Callers change the pen and brush in place through references, so these callbacks are how the
    // shape learns that it must repaint.
    FPen->OnChange = [this] { Invalidate(); };
    FBrush->OnChange = [this] { Invalidate(); };
}

TShape::~TShape() = default;

const TPropertyList& TShape::PublishedProperties() const
{
    // Built once, on top of the inherited list. The pen and brush setters copy the contents of the
    // given object, so the shape keeps its own objects; a null pointer is ignored.
    static const TPropertyList list(TGraphicControl::PublishedProperties(), {
        PublishEnumProperty<TShape, TShapeType>(QStringLiteral("Shape"), &TShape::Shape, &TShape::SetShape),
        {QStringLiteral("Pen"), TPropertyKind::Object,
         [](const TPersistent& o) { return QVariant::fromValue(static_cast<TPersistent*>(const_cast<TShape&>(static_cast<const TShape&>(o)).FPen.get())); },
         [](TPersistent& o, const QVariant& v) { if (auto* p = v.value<TPersistent*>()) static_cast<TShape&>(o).Pen().Assign(*p); }},
        {QStringLiteral("Brush"), TPropertyKind::Object,
         [](const TPersistent& o) { return QVariant::fromValue(static_cast<TPersistent*>(const_cast<TShape&>(static_cast<const TShape&>(o)).FBrush.get())); },
         [](TPersistent& o, const QVariant& v) { if (auto* p = v.value<TPersistent*>()) static_cast<TShape&>(o).Brush().Assign(*p); }},
    });
    return list;
}

void TShape::SetShape(TShapeType value)
{
    if (value == FShape)
        return;
    FShape = value;
    Invalidate();
}

void TShape::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Pen().Assign(*FPen);
    canvas.Brush().Assign(*FBrush);
    // The outline's centre runs half a pen inside the bounds, so the whole pen stays inside.
    int x = FPen->Width() / 2;
    int y = x;
    // On a side of 65, a pen of 1 gives 65 starting at 0, and a pen of 3 gives 63 starting at 1.
    int w = Width() - FPen->Width() + 1;
    int h = Height() - FPen->Width() + 1;
    // A pen of width 0 takes nothing off above, so the added 1 would make 66 of a side of 65; it
    // is taken back here.
    if (FPen->Width() == 0) {
        --w;
        --h;
    }
    const int side = std::min(w, h);
    if (FShape == TShapeType::stSquare || FShape == TShapeType::stRoundSquare || FShape == TShapeType::stCircle) {
        // Centres the largest square that fits: 100 by 60 gives a side of 60 and moves x by 20.
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = side;
        h = side;
    }
    switch (FShape) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
        canvas.Rectangle(x, y, x + w, y + h);
        break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare:
        canvas.RoundRect(x, y, x + w, y + h, side / CornerDivisor, side / CornerDivisor);
        break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
        canvas.Ellipse(x, y, x + w, y + h);
        break;
    }
}

} // namespace Platform
