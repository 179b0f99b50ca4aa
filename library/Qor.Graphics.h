#pragma once

#include <cstdint>

namespace Qor {

/// How a picture is placed in a box: cover or contain it (keeping the aspect ratio), stretch it,
/// centre it, leave it at its own size, or tile the box with it.
enum class TDrawMode : std::uint8_t { Fill, Fit, Stretch, Center, CenterFill, Center3Fill, CenterFit, Normal, Tile };

} // namespace Qor
