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

} // namespace Platform
