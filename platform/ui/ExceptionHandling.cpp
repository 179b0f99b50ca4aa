/*
 * Hands the exception being handled to the single installed handler, or logs it with qWarning when
 * none is installed.
 */
#include "ExceptionHandling.h"

#include "Exception.h"

#include <QtGlobal>

namespace Platform {

namespace {

std::function<void(TComponent*)>& Handler()
{
    static std::function<void(TComponent*)> handler;
    return handler;
}

} // namespace

void SetExceptionHandler(std::function<void(TComponent* Sender)> handler)
{
    Handler() = std::move(handler);
}

void HandleCurrentException(TComponent* Sender)
{
    if (Handler()) {
        Handler()(Sender);
        return;
    }
    try {
        // Rethrowing recovers the exception's type; with no exception being handled it ends in
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        qWarning("Unhandled exception: %s", e.what());
    } catch (...) {
        qWarning("Unhandled exception of unknown type");
    }
}

} // namespace Platform
