#pragma once

#include <QImage>

namespace Tools {

/// The uninstaller wizard's cover picture, 225 x 433: a spool whose thread unwinds upwards on
/// a deep blue to violet ground.
QImage DrawRavelCover();

/// The wizard's logo, 80 x 70, on a transparent ground: an open box with the thread leaving it.
QImage DrawRavelLogo();

} // namespace Tools
