#pragma once

#include <QString>

namespace Platform {

/// The local picture file that a desktop's wallpaper setting names, a "file:" URI or an absolute
/// path; empty for anything else (no setting, a remote address).
QString WallpaperFileFromSetting(const QString& Setting);

/// The picture file the desktop shows as its wallpaper, in its dark or light variant, as the
/// desktop's settings portal publishes it (the GNOME background settings); empty where no desktop
/// publishes one. The first call starts reading the settings and following their changes on the
/// calling (user-interface) thread, which needs an application object; the answers arrive through
/// its event loop, so until then the result is empty.
QString DesktopWallpaperFile(bool Dark);

} // namespace Platform
