#pragma once

#include "ZipArchive.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace Parlix {

/// The largest chat text an import unpacks: 2 GB, far above any real chat (a million messages
/// take about 70 MB), and below what the dashboard's counts can show.
constexpr std::uint64_t MaxChatTextSize = std::uint64_t{2} << 30;

/// The partner's name that an export's file name carries: "WhatsApp Chat with Ann.zip" and
/// "WhatsApp Chat - Ann.zip" give "Ann", "WhatsApp Chat with A.B.zip" gives "A.B"; a download
/// copy's " (1)" is no part of the name. The prefix is case-sensitive; empty when the name does
/// not begin with it.
QString PartnerFromFileName(const QString& path);

/// The entry that holds the chat text: the file at the archive's top level named like the
/// archive (with or without a download copy's suffix) with the extension ".txt" when there is
/// one, else "_chat.txt", else the first "*.txt" file of the top level in the archive's order;
/// nothing when there is none. Of two entries with one name the later counts, as it would
/// overwrite the earlier on disk.
std::optional<std::size_t> FindChatEntry(const std::vector<Platform::TZipEntry>& entries, const QString& archivePath);

/// An export archive opened for its chat text; nothing else of it is ever unpacked.
class TChatArchive {
public:
    /// Opens the archive and finds its chat text. Raises when the archive is missing or cannot be
    /// read, and when the chat text states a size above MaxChatTextSize.
    explicit TChatArchive(const QString& path);

    bool HasChatText() const { return FChatEntry.has_value(); }

    /// Unpacks the chat text alone into folder and returns its path. Raises, writing nothing,
    /// when the folder lacks the free space the chat text states; removes what it wrote and
    /// raises when the data grows beyond that size.
    QString ExtractChatText(const QString& folder);

private:
    Platform::TZipArchive FArchive;
    std::optional<std::size_t> FChatEntry;
};

/// True when the file is named or starts like a zip archive.
bool IsZipArchive(const QString& path);

} // namespace Parlix
