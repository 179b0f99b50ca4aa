/*
 * Paints the two wizard pictures in code, each into a transparent image of fixed size. Both work
 * from back to front with one painter, so the order of the calls decides what covers what. The
 * helpers Glow and Spool change the painter's pen and brush and do not restore them, so each later
 * step sets its own.
 */
#include "RavelArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace Tools {

namespace {

// The shapes below are placed in absolute pixels, so changing a size does not scale the drawing
// with it.
constexpr QSize CoverSize{225, 433};
constexpr QSize LogoSize{80, 70};

const QColor Deep{0x17, 0x2F, 0x55};
const QColor Violet{0x45, 0x23, 0x6B};
const QColor Accent{0x2F, 0x7F, 0xE0};
const QColor AccentLight{0x8C, 0xC4, 0xFF};
const QColor Thread{0xFF, 0xC8, 0x57};
const QColor SpoolWood{0xC9, 0x8B, 0x52};
const QColor SpoolShade{0x8E, 0x5A, 0x2E};

QImage BlankImage(QSize size)
{
    // A new QImage holds uninitialised memory, so it has to be filled before anything is blended
    // onto it.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

/// A soft disc of light that fades to nothing at its edge.
void Glow(QPainter& painter, QPointF centre, qreal radius, QColor colour)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, colour);
    // The end stop keeps the colour and drops just its opacity to 0. The parameter is a copy, so
    // the caller's colour is unchanged.
    colour.setAlpha(0);
    gradient.setColorAt(1, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

/// A spool standing on its end: two flanges and the wound thread between them.
void Spool(QPainter& painter, QRectF bounds)
{
    // All proportions follow from the bounds: for the cover's 84 x 62 spool a flange is 9.92 high
    // and the winding is inset by 10.08 on each side.
    const qreal flange = bounds.height() * 0.16;
    const QRectF wound = bounds.adjusted(bounds.width() * 0.12, flange, -bounds.width() * 0.12, -flange);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Thread);
    painter.drawRect(wound);
    painter.setPen(QPen(Thread.darker(125), 1.2));
    for (qreal y = wound.top() + 3; y < wound.bottom(); y += 4)
        painter.drawLine(QPointF(wound.left(), y), QPointF(wound.right(), y + 1.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(SpoolWood);
    painter.drawRoundedRect(QRectF(bounds.left(), bounds.top(), bounds.width(), flange), 3, 3);
    painter.drawRoundedRect(QRectF(bounds.left(), bounds.bottom() - flange, bounds.width(), flange), 3, 3);
    painter.setBrush(SpoolShade);
    painter.drawRect(QRectF(bounds.left() + 2, bounds.top() + flange - 2, bounds.width() - 4, 2));
    painter.drawRect(QRectF(bounds.left() + 2, bounds.bottom() - 2, bounds.width() - 4, 2));
}

} // namespace

QImage DrawRavelCover()
{
    QImage image = BlankImage(CoverSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, CoverSize.width() * 0.3, CoverSize.height());
    ground.setColorAt(0, Deep);
    ground.setColorAt(1, Violet);
    painter.fillRect(image.rect(), ground);
    Glow(painter, {40, 70}, 120, QColor(0x3C, 0x8D, 0xFF, 110));
    Glow(painter, {200, 300}, 140, QColor(0xB0, 0x4C, 0xFF, 80));

    const QRectF spool(70, 330, 84, 62);
    // The thread leaves the spool and loosens into loops as it rises.
    QPainterPath thread(QPointF(spool.right() - 10, spool.top() + 20));
    // Each curve's first control point roughly continues the direction in which the one before
    // arrives, which keeps the joints smooth. The last end point, at y -10, lies above the image,
    // so the thread runs out of the picture.
    thread.cubicTo(190, 300, 200, 250, 140, 240);
    thread.cubicTo(70, 230, 40, 190, 90, 160);
    thread.cubicTo(150, 125, 170, 90, 120, 70);
    thread.cubicTo(80, 55, 70, 30, 100, -10);
    // Glow left a gradient brush behind, which would otherwise fill the loops of the path.
    painter.setBrush(Qt::NoBrush);
    // A wide translucent stroke goes under the narrow solid one and shows as a halo on both sides.
    painter.setPen(QPen(QColor(Thread.red(), Thread.green(), Thread.blue(), 70), 9, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(thread);
    painter.setPen(QPen(Thread, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(thread);

    // With black the glow becomes a shadow, centred at (112, 391) near the spool's foot. The spool
    // is drawn last, over the shadow and the start of the thread.
    Glow(painter, spool.center() + QPointF(0, 30), 70, QColor(0, 0, 0, 90));
    Spool(painter, spool);
    return image;
}

QImage DrawRavelLogo()
{
    QImage image = BlankImage(LogoSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The box, with its lid tipped open to the right.
    const QRectF box(10, 32, 46, 34);
    QLinearGradient side(box.topLeft(), box.bottomRight());
    side.setColorAt(0, AccentLight);
    side.setColorAt(1, Accent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(side);
    painter.drawRoundedRect(box, 5, 5);
    painter.setBrush(Accent.darker(130));
    // The dark strip along the upper edge reads as the opening; the thread starts inside it at
    // (29, 34).
    painter.drawRect(QRectF(box.left() + 4, box.top(), box.width() - 8, 4));
    QPainterPath lid;
    lid.moveTo(box.right() - 2, box.top() - 1);
    lid.lineTo(box.right() + 18, box.top() - 16);
    lid.lineTo(box.right() + 22, box.top() - 11);
    lid.lineTo(box.right() + 3, box.top() + 3);
    lid.closeSubpath();
    painter.setBrush(AccentLight);
    painter.drawPath(lid);

    // The thread rises out of the box in one loop.
    QPainterPath thread(QPointF(box.center().x() - 4, box.top() + 2));
    thread.cubicTo(20, 8, 52, 4, 44, 20);
    thread.cubicTo(38, 32, 24, 18, 36, 6);
    // The control point at y -2 is outside the image, but the curve only bends towards it and
    // peaks near 1.7, so the 3 pixel line still fits.
    thread.cubicTo(44, -2, 60, 4, 66, 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Thread, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(thread);
    return image;
}

} // namespace Tools
