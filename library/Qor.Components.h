#pragma once

#include "Persistent.h"

namespace Qor {

/// Base of the settings sub-objects that a control publishes as one property: remembers the
/// object that holds it and copies itself from a sibling by property name. Descendants only
/// publish properties.
class TMPersistent : public Platform::TPersistent {
public:
    explicit TMPersistent(Platform::TPersistent* AOwner) : FOwner(AOwner) {}

    Platform::TPersistent* Owner() const { return FOwner; }

    QString ClassName() const override { return QStringLiteral("TMPersistent"); }
    const Platform::TPropertyList& PublishedProperties() const override;

    /// From another TMPersistent: every published property of Source that this object also
    /// publishes and may write, in Source's order; the rest keep their values. Any other source
    /// goes to the inherited assignment.
    void Assign(const Platform::TPersistent& Source) override;

private:
    Platform::TPersistent* FOwner;
};

} // namespace Qor
