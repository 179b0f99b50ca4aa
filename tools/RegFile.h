#pragma once

#include "Registry.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace QorReg {

/// One change that a registry export file asks for, in the order of the file.
struct TRegChange {
    enum class TKind : std::uint8_t { CreateKey, DeleteKey, SetValue, DeleteValue };
    TKind Kind = TKind::CreateKey;
    QString Key;       ///< full key name as written, beginning with its hive
    QString ValueName; ///< empty for the key's default value
    Platform::TRegRawValue Value;
};

/// Why a full key name as written ("HKCU\\Software\\App", trailing backslashes allowed) names no
/// key: an empty key name between two backslashes. Nothing when it is well formed.
std::optional<QString> KeyNameFault(const QString& key);

/// Reads a registry export file ("Windows Registry Editor Version 5.00" or "REGEDIT4"), UTF-16 LE
/// with its byte-order mark or UTF-8. Only value lines continue on the next line after a
/// trailing backslash. Raises with the line at fault; nothing is half read.
std::vector<TRegChange> ParseRegFile(const QByteArray& bytes);

/// Builds a version 5.00 export: keys in the order added, each followed by its values.
class TRegFileWriter {
public:
    TRegFileWriter();
    void AddKey(const QString& key);
    void AddValue(const QString& name, const Platform::TRegRawValue& value);
    /// The file's bytes: UTF-16 LE with a byte-order mark and CR LF line ends, as the system's
    /// own registry editor writes them.
    QByteArray Bytes() const;

private:
    QString FText;
};

} // namespace QorReg
