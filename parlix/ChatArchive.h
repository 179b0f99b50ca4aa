#pragma once

#include <QString>

namespace Parlix {

/// The partner's name that an export's file name carries: "WhatsApp Chat with Ann.zip" and
/// "WhatsApp Chat - Ann.zip" give "Ann", "WhatsApp Chat with A.B.zip" gives "A.B"; a download
/// copy's " (1)" is no part of the name. The prefix is case-sensitive; empty when the name does
/// not begin with it.
QString PartnerFromFileName(const QString& path);

/// The chat text among the entries extracted into folder: the file named like the archive (with
/// or without a download copy's suffix) with the extension ".txt" when it exists, else
/// "_chat.txt", else the first "*.txt" file directly inside folder in listing order; empty when
/// there is none.
QString FindChatFile(const QString& folder, const QString& archivePath);

/// True when the file is named or starts like a zip archive.
bool IsZipArchive(const QString& path);

} // namespace Parlix
