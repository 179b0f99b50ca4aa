#pragma once

#include "Persistent.h"
#include "SetOf.h"

#include <cstdint>
#include <vector>

namespace Platform {

enum class TComponentStateFlag : std::uint8_t {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups, csFreeNotification,
    csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateFlag, std::uint16_t>;

enum class TOperation : std::uint8_t { opInsert, opRemove };

/// A named object with an owner: the owner frees what it owns, last created first.
/// The owner's component order is kept apart from any parent's child order.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    QString ClassName() const override { return QStringLiteral("TComponent"); }
    const TPropertyList& PublishedProperties() const override;

    TComponent* Owner() const { return FOwner; }
    const QString& Name() const { return FName; }
    /// Raises when another component of the same owner already has the name (names are case-insensitive).
    void SetName(const QString& value);
    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t value) { FTag = value; }
    TComponentState ComponentState() const { return FComponentState; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
    const std::vector<TComponent*>& ComponentList() const { return FComponents; }
    /// Position in the owner's component list; -1 without owner.
    int ComponentIndex() const;
    void SetComponentIndex(int value);
    TComponent* FindComponent(QStringView name) const;

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    /// Frees every owned component, the last one first.
    void DestroyComponents();

    /// Asks to hear (through Notification) when component is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    /// Runs just before the component is freed by its owner or through Free (forms fire OnDestroy here).
    virtual void BeforeDestruction() {}

    /// Marks the component (and what it owns) as being loaded; Loaded ends it.
    void BeginLoading();
    void EndLoading();

protected:
    /// Told when a component this one owns or watches is inserted or removed.
    virtual void Notification(TComponent* component, TOperation operation);
    /// Called once loading ended: the properties are all set.
    virtual void Loaded();
    /// Marks the component as being destroyed; derived destructors call it first.
    void Destroying();
    void SetComponentStateFlag(TComponentStateFlag flag, bool on);

private:
    void SetOwner(TComponent* owner);

    TComponent* FOwner = nullptr;
    QString FName;
    std::intptr_t FTag = 0;
    TComponentState FComponentState;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};

/// Frees component the way its owner would: BeforeDestruction, then delete; clears the pointer.
template <class T>
void Free(T*& component)
{
    if (!component)
        return;
    component->BeforeDestruction();
    delete component;
    component = nullptr;
}

} // namespace Platform
