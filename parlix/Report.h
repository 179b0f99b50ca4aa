#pragma once

#include "ChatModel.h"
#include "Exception.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

namespace Parlix {

/// The chat's partner could not be told from the file name and none was given.
class TPartnerUnknown : public Platform::Exception {
public:
    using Platform::Exception::Exception;
};

/// Loads the chat at path, an export archive or a chat text file, for a report. Of an archive
/// only the chat text is unpacked, into a private temporary folder that is removed afterwards;
/// the stored chat of the program is never touched. Without partner, the name comes from the
/// file name.
void LoadChatForReport(TChatState& state, const QString& path, const std::optional<QString>& partner);

/// A readable You/Them report with the dashboard's formats.
QString TextReport(const TChatState& state, const QLocale& locale = QLocale::system());

/// One JSON object with every statistic; dates as day numbers, pairs as [me, them].
QByteArray JsonReport(const TChatState& state);

} // namespace Parlix
