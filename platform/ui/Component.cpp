/*
 * Keeps a tree of named objects linked by ownership and a second, two-way net of free
 * notifications between objects that merely refer to one another. An owner holds its components in
 * FComponents while each of them points back through FOwner, and insert and remove change both
 * sides together. Destruction first warns the watchers, then frees the owned components, then
 * leaves the owner, so references can be dropped while the lists still hold. Loading walks the
 * same tree, setting flags on the way down and calling Loaded from the leaves up.
 */
#include "Component.h"

#include "Exception.h"

#include <algorithm>

namespace Platform {

TComponent::TComponent(TComponent* AOwner)
{
    // The name is still empty here, so the duplicate check cannot raise. The owner's Notification
    // sees an object whose derived constructors have not run yet.
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Tell the watchers first, while they can still drop their references.
    while (!FFreeNotifies.empty()) {
        TComponent* watcher = FFreeNotifies.back();
        // Both links go before the call, so a watcher that calls RemoveFreeNotification in its
        // Notification finds nothing left to erase and the loop still ends.
        FFreeNotifies.pop_back();
        std::erase(watcher->FFreeNotifies, this);
        watcher->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

const TPropertyList& TComponent::PublishedProperties() const
{
    static const TPropertyList list(TPersistent::PublishedProperties(), {
        PublishProperty<TComponent, QString>(QStringLiteral("Name"), TPropertyKind::String, &TComponent::Name, &TComponent::SetName),
        {QStringLiteral("Tag"), TPropertyKind::Int64,
         [](const TPersistent& o) { return QVariant(static_cast<qlonglong>(static_cast<const TComponent&>(o).Tag())); },
         [](TPersistent& o, const QVariant& v) { static_cast<TComponent&>(o).SetTag(static_cast<std::intptr_t>(v.toLongLong())); }},
    });
    return list;
}

void TComponent::SetName(const QString& value)
{
    if (value == FName)
        return;
    if (FOwner && !value.isEmpty()) {
        const TComponent* existing = FOwner->FindComponent(value);
        // The lookup ignores case but the equality test above does not, so renaming "edit1" to
        // "Edit1" finds the component itself and is let through.
        if (existing && existing != this)
            throw Exception(QStringLiteral("A component named %1 already exists").arg(value));
    }
    FName = value;
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    const auto& list = FOwner->FComponents;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int value)
{
    if (!FOwner)
        return;
    auto& list = FOwner->FComponents;
    const int current = ComponentIndex();
    value = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
    if (value == current)
        return;
    // The index counts after the erase: moving A to 2 in A, B, C leaves B, C and then gives B, C,
    // A.
    list.erase(list.begin() + current);
    list.insert(list.begin() + value, this);
}

TComponent* TComponent::FindComponent(QStringView name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent* component : FComponents)
        if (name.compare(component->FName, Qt::CaseInsensitive) == 0)
            return component;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->FOwner == this)
        return;
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    if (!component->FName.isEmpty() && FindComponent(component->FName))
        throw Exception(QStringLiteral("A component named %1 already exists").arg(component->FName));
    FComponents.push_back(component);
    component->SetOwner(this);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->FOwner != this)
        return;
    // Listeners are told while the component is still listed and still has its owner.
    Notification(component, TOperation::opRemove);
    std::erase(FComponents, component);
    component->SetOwner(nullptr);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* component = FComponents.back();
        // Detaching first keeps the component's destructor from calling back into this list;
        // BeforeDestruction must run before delete, while derived overrides can still be reached.
        RemoveComponent(component);
        component->BeforeDestruction();
        delete component;
    }
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(component);
        component->FFreeNotifies.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    std::erase(FFreeNotifies, component);
    if (component)
        std::erase(component->FFreeNotifies, this);
}

void TComponent::BeginLoading()
{
    SetComponentStateFlag(TComponentStateFlag::csLoading, true);
    SetComponentStateFlag(TComponentStateFlag::csReading, true);
    for (TComponent* component : FComponents)
        component->BeginLoading();
}

void TComponent::EndLoading()
{
    // Owned components finish first, so an owner's Loaded can rely on theirs having run. Overrides
    // of Loaded must call the inherited one, which clears csLoading.
    for (TComponent* component : FComponents)
        component->EndLoading();
    SetComponentStateFlag(TComponentStateFlag::csReading, false);
    Loaded();
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::Loaded()
{
    SetComponentStateFlag(TComponentStateFlag::csLoading, false);
}

void TComponent::Destroying()
{
    SetComponentStateFlag(TComponentStateFlag::csDestroying, true);
}

void TComponent::SetComponentStateFlag(TComponentStateFlag flag, bool on)
{
    if (on)
        FComponentState.Include(flag);
    else
        FComponentState.Exclude(flag);
}

void TComponent::SetOwner(TComponent* owner)
{
    FOwner = owner;
}

} // namespace Platform
