#pragma once

#include "Bitmap.h"

/// The Gaussian blur behind the blur material.
namespace Vantrel {

/// Blurs a 24-bit bitmap in place with a Gaussian of the given radius (its standard deviation in
/// pixels); the kernel keeps the taps that carry weight (at most 50 on each side). Edge pixels
/// repeat outward, so a bitmap of one colour stays unchanged. A radius of 0 or less leaves the
/// bitmap as it is. Raises Platform::Exception for any other pixel format.
void GaussianBlur(Platform::TBitmap& bitmap, double radius);

/// Blurs bitmap in place through a copy reduced by factor in each direction (at least 4 x 4
/// pixels), which is blurred with radius and stretched back over the whole bitmap. useGdi shrinks
/// with the edge-tiling filter instead of the plain stretch.
void DownscaledBlur(Platform::TBitmap& bitmap, int factor, bool useGdi, double radius);

} // namespace Vantrel
