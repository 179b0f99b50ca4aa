/*
 * Wraps a QTimer as a component: each timeout goes through CallProtected to Timer, which calls
 * OnTimer if it is set. The setters store a changed value and leave it to UpdateTimer to bring the
 * QTimer in line.
 */
#include "Timer.h"

#include "ExceptionHandling.h"

#include <QTimer>

namespace Platform {

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FTimer(std::make_unique<QTimer>())
{
    FTimer->setTimerType(Qt::PreciseTimer);
    // The QTimer is also the context of the connection, so the connection ends with it.
    QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { CallProtected(this, [this] { Timer(); }); });
    UpdateTimer();
}

TTimer::~TTimer()
{
    Destroying();
    FTimer->stop();
}

const TPropertyList& TTimer::PublishedProperties() const
{
    static const TPropertyList list(TComponent::PublishedProperties(), {
        PublishProperty<TTimer, bool>(QStringLiteral("Enabled"), TPropertyKind::Boolean, &TTimer::Enabled, &TTimer::SetEnabled),
        PublishProperty<TTimer, unsigned>(QStringLiteral("Interval"), TPropertyKind::Integer, &TTimer::Interval, &TTimer::SetInterval),
    });
    return list;
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Stopping first makes a new interval count from the start. An interval of 0 leaves the timer
    // stopped, whereas a QTimer set to 0 would fire on every pass of the event loop.
    FTimer->stop();
    if (FEnabled && FInterval > 0) {
        FTimer->setInterval(static_cast<int>(FInterval));
        FTimer->start();
    }
}

void TTimer::Timer()
{
    if (OnTimer)
        OnTimer(this);
}

} // namespace Platform
