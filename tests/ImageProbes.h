#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>

/// How light the lightest stroke inside rect of image is: the channel sum of its lightest pixel
/// (765 for white). Text is smoothed at its edges, but its strokes reach their colour.
inline int Brightest(const QImage& image, const QRect& rect)
{
    int brightest = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            brightest = std::max(brightest, c.red() + c.green() + c.blue());
        }
    return brightest;
}
