#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace Platform {

/// A read-only INI file with the rules of the system's profile reader: a line "[name]" opens a
/// section, a line "key=value" inside a section gives an entry, split at the first "=". Section
/// and key names are compared without regard to case; names and values are trimmed; a value is
/// read up to MaxValueLength characters; the first section of a name and the first entry of a
/// key count. The file is read once, when the object is made; a file that cannot be read has
/// no sections. Text is UTF-8 (invalid bytes replaced), or UTF-16 with its byte-order mark.
class TIniFile {
public:
    static constexpr qsizetype MaxValueLength = 2047;

    explicit TIniFile(const QString& FileName);

    const QString& FileName() const { return FFileName; }

    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;

    /// The entry's value, or Default when the entry is missing.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    /// The entry as a 32-bit integer: optionally signed decimal, or hexadecimal after "0x" (either
    /// case) when the value is longer than two characters. Default when the entry is missing or
    /// holds no such integer.
    std::int32_t ReadInteger(const QString& Section, const QString& Ident, std::int32_t Default) const;
    /// ReadInteger with Default as 0 or 1, then true for anything but 0.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;

    /// The integer forms of ReadInteger; nothing for other text.
    static std::optional<std::int32_t> ParseInteger(const QString& Text);

private:
    struct TEntry {
        QString Name;
        QString Value;
    };
    struct TSection {
        QString Name;
        std::vector<TEntry> Entries;
    };

    const TSection* FindSection(const QString& Section) const;
    const TEntry* FindEntry(const QString& Section, const QString& Ident) const;

    QString FFileName;
    std::vector<TSection> FSections;
};

} // namespace Platform
