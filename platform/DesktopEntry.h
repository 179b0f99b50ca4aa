#pragma once

#include <QString>

#include <optional>

namespace Platform {

/// A shortcut: what a launcher starts and how it shows. Stored as a freedesktop desktop entry
/// whose Name is the file's base name, as a shortcut file's name is its caption.
struct TShortcut {
    QString Target;          ///< the program (Exec's first word)
    QString Arguments;       ///< parameter text, split by the Windows command-line rules into Exec's words
    QString WorkingFolder;   ///< Path
    QString Description;     ///< Comment
    QString IconFile;        ///< Icon
    int IconIndex = 0;       ///< X-IconIndex; desktop icons are whole files, so only kept for readers
    QString AppUserModelID;  ///< StartupWMClass and X-AppUserModelID
};

/// The file name extension of shortcuts here.
QString ShortcutExtension();

/// Writes the shortcut file, replacing it whole. False when the file cannot be written (the
/// folder must exist).
bool SaveShortcut(const QString& path, const TShortcut& shortcut);

/// Reads a shortcut file; nothing when it cannot be read or holds no application entry.
std::optional<TShortcut> LoadShortcut(const QString& path);

} // namespace Platform
