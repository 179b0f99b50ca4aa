#pragma once

#include <functional>

namespace Platform {

class TComponent;

/// Runs the handler of the exception being handled: the application's, or a warning on the console
/// when no application exists. Called wherever an event handler's exception would leave the event loop.
void HandleCurrentException(TComponent* Sender);
/// The application installs its handler here.
void SetExceptionHandler(std::function<void(TComponent* Sender)> handler);

/// Runs action; an exception it raises goes to HandleCurrentException.
template <class F>
void CallProtected(TComponent* Sender, F&& action)
{
    try {
        action();
    } catch (...) {
        HandleCurrentException(Sender);
    }
}

} // namespace Platform
