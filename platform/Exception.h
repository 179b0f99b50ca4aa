#pragma once

#include <QString>

#include <stdexcept>

namespace Platform {

/// A failure of the platform or of the program: carries the exact text shown to the user.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}

    const QString& Message() const noexcept { return FMessage; }

private:
    QString FMessage;
};

/// The text of any exception: a platform exception's message, else what() in the local encoding.
inline QString ExceptionMessage(const std::exception& E)
{
    if (const auto* platform = dynamic_cast<const Exception*>(&E))
        return platform->Message();
    return QString::fromLocal8Bit(E.what());
}

} // namespace Platform
