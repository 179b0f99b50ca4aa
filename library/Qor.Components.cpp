/*
 * Publishes the owner by name and copies settings between siblings through their published
 * properties.
 */
#include "Qor.Components.h"

namespace Qor {

const Platform::TPropertyList& TMPersistent::PublishedProperties() const
{
    // Owner is set once by the constructor: readable by name, never written.
    static const Platform::TPropertyList list(
        Platform::TPersistent::PublishedProperties(),
        {{QStringLiteral("Owner"), Platform::TPropertyKind::Object,
          [](const Platform::TPersistent& object) {
              return QVariant::fromValue(static_cast<const TMPersistent&>(object).Owner());
          },
          nullptr}});
    return list;
}

void TMPersistent::Assign(const Platform::TPersistent& Source)
{
    // The cast tests the source's type at run time.
    if (dynamic_cast<const TMPersistent*>(&Source) == nullptr) {
        Platform::TPersistent::Assign(Source);
        return;
    }
    AssignPublishedProperties(Source);
}

} // namespace Qor
