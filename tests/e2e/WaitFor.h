#pragma once

#include <QThread>

#include <functional>

/// Waits up to twenty seconds for a condition that the program under test makes true.
inline bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 200; ++i) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}
