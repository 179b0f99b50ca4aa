#pragma once

#include "Component.h"

#include <functional>
#include <memory>

class QTimer;

namespace Platform {

/// Fires OnTimer every Interval milliseconds on the UI thread while Enabled (and OnTimer is set).
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    QString ClassName() const override { return QStringLiteral("TTimer"); }
    const TPropertyList& PublishedProperties() const override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    unsigned Interval() const { return FInterval; }
    /// Restarts the count when the timer runs.
    void SetInterval(unsigned value);

    std::function<void(TComponent* Sender)> OnTimer;

protected:
    virtual void Timer();

private:
    void UpdateTimer();

    std::unique_ptr<QTimer> FTimer;
    bool FEnabled = true;
    unsigned FInterval = 1000;
};

} // namespace Platform
