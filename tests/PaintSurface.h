#pragma once

#include "Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

/// A white square bitmap to draw on, whose pixels tests check by name.
struct TPaintSurface {
    Platform::TBitmap Bitmap;

    explicit TPaintSurface(int size)
        : Bitmap(size, size)
    {
        Bitmap.Canvas().Brush().SetColor(Platform::clWhite);
        Bitmap.Canvas().FillRect(Platform::Bounds(0, 0, size, size));
    }
    Platform::TCanvas& Canvas() { return Bitmap.Canvas(); }
    Platform::TColor At(int x, int y) const { return Bitmap.Pixel(x, y); }
};

/// A pixel a drawing must leave in a colour, with what that pixel stands for.
struct PixelCase {
    const char* What;
    int X, Y;
    Platform::TColor Expected;
};

inline void ExpectPixels(const TPaintSurface& surface, const std::vector<PixelCase>& cases)
{
    for (const PixelCase& c : cases)
        EXPECT_EQ(surface.At(c.X, c.Y), c.Expected) << c.What << " at " << c.X << "," << c.Y;
}
