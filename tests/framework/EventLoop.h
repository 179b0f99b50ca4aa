#pragma once

#include <QCoreApplication>

#include <chrono>

/// Serves the event loop until done() or a generous deadline passes (no test may hang); false on
/// the deadline.
template <class F>
bool ProcessUntil(F done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

/// Serves the event loop for a while: long enough for a stray hand-over to arrive.
inline void ProcessFor(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
