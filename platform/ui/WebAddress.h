#pragma once

#include <QString>

namespace Platform {

/// Opens a web or mail address (http, https or mailto) in the desktop's default handler, never
/// through a shell. Any other address (a file, a program, another scheme, a malformed text) is
/// refused with a warning naming it. False when refused or when the desktop could not open it.
bool OpenWebAddress(const QString& Address);

} // namespace Platform
