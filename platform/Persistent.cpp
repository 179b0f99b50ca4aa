/*
 * Reads, writes and copies properties by name, using the table an object returns from
 * PublishedProperties. Find picks the entry, whose Get or Set then works on the object. Assign
 * hands the work to the source's AssignTo, so a copy can be defined on either side; when neither
 * class overrides its part, an exception is raised.
 */
#include "Persistent.h"

#include "Exception.h"

namespace Platform {

TPropertyList::TPropertyList(const TPropertyList& inherited, std::vector<TPropertyInfo> own)
    : FItems(inherited.FItems)
{
    FItems.insert(FItems.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
}

const TPropertyInfo* TPropertyList::Find(QStringView name) const
{
    // Inherited entries come first, so for a name that a class publishes again the inherited entry
    // is found.
    for (const TPropertyInfo& info : FItems)
        if (name.compare(info.Name, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

const TPropertyList& TPersistent::PublishedProperties() const
{
    // The caller gets a reference, so the empty list must outlive the call.
    static const TPropertyList none;
    return none;
}

void TPersistent::Assign(const TPersistent& Source)
{
    Source.AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& Dest) const
{
    throw Exception(QStringLiteral("Cannot assign a %1 to a %2").arg(ClassName(), Dest.ClassName()));
}

void TPersistent::AssignPublishedProperties(const TPersistent& Source)
{
    const TPropertyList& own = PublishedProperties();
    for (const TPropertyInfo& property : Source.PublishedProperties().Items()) {
        // Names are matched but kinds are not compared: the target's Set receives the source's
        // value as it is.
        const TPropertyInfo* target = own.Find(property.Name);
        if (target && target->Set)
            target->Set(*this, property.Get(Source));
    }
}

QVariant TPersistent::GetPropertyValue(QStringView name) const
{
    const TPropertyInfo* info = PublishedProperties().Find(name);
    if (!info)
        throw Exception(QStringLiteral("Property %1 does not exist").arg(name));
    return info->Get(*this);
}

void TPersistent::SetPropertyValue(QStringView name, const QVariant& value)
{
    const TPropertyInfo* info = PublishedProperties().Find(name);
    if (!info)
        throw Exception(QStringLiteral("Property %1 does not exist").arg(name));
    info->Set(*this, value);
}

} // namespace Platform
