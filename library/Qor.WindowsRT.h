#pragma once

#include <cstdint>

namespace Qor {

/// A Boolean setting that may also leave the system's default in place.
enum class TWinBoolean : std::uint8_t { WinDefault, WinFalse, WinTrue };

} // namespace Qor
