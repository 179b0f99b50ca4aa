/*
 * Checks ownership, naming and the named properties of components. An owner frees what it owns, a
 * component that is freed earlier drops out of its owner's list, and others can ask to be told of
 * its end. Owner and parent are separate relations: the owner keeps the component order, the
 * parent the z-order, and changing one must leave the other alone. The tests watch destruction
 * through a log of names or a pointer that is cleared on removal.
 */
#include "Component.h"
#include "Exception.h"
#include "Panel.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// Records its destruction in a shared log.
class TLogged : public TComponent {
public:
    TLogged(TComponent* owner, QString name, QStringList& log) : TComponent(owner), FLog(log) { SetName(name); }
    // Runs before the base class destructor, so the name can still be read and an owner is logged
    // ahead of the components it frees.
    ~TLogged() override { FLog << Name(); }

private:
    QStringList& FLog;
};

// Keeps a plain pointer to another component and drops it when told that the component is being
// removed, so it is not left dangling.
class TWatcher : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Watched = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        // Only the addresses are compared; the component is on its way out and nothing is read
        // from it.
        if (operation == TOperation::opRemove && component == Watched)
            Watched = nullptr;
    }
};

} // namespace

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst)
{
    QStringList log;
    auto* owner = new TLogged(nullptr, QStringLiteral("Owner"), log);
    new TLogged(owner, QStringLiteral("A"), log);
    auto* b = new TLogged(owner, QStringLiteral("B"), log);
    // Owned by B and not by the owner, so it must go together with B, between B and A.
    new TLogged(b, QStringLiteral("B1"), log);
    new TLogged(owner, QStringLiteral("C"), log);
    delete owner;
    // Each logs before what it owns goes; the owned go last created first.
    EXPECT_EQ(log, (QStringList{"Owner", "C", "B", "B1", "A"}));
}

TEST(Component, AFreedComponentLeavesItsOwner)
{
    // Declared before the owner, so that it is destroyed after it: the owner and B still write to
    // it when the test ends.
    QStringList log;
    TLogged owner(nullptr, QStringLiteral("Owner"), log);
    auto* a = new TLogged(&owner, QStringLiteral("A"), log);
    new TLogged(&owner, QStringLiteral("B"), log);
    delete a;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0)->Name(), QStringLiteral("B"));
    // Looks up "a" where the name was "A". The next line finds B as "b", which shows that case is
    // ignored and that A is missing because it was freed.
    EXPECT_EQ(owner.FindComponent(u"a"), nullptr);
    EXPECT_NE(owner.FindComponent(u"b"), nullptr);
}

TEST(Component, NamesAreUniqueWithinTheOwner)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName(QStringLiteral("Button1"));
    auto* b = new TComponent(&owner);
    try {
        // Differs from the first name only in case, which still counts as a duplicate. The message
        // quotes the name as it was given.
        b->SetName(QStringLiteral("BUTTON1"));
        FAIL() << "a duplicate name was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A component named BUTTON1 already exists"));
    }
}

TEST(Component, ComponentOrderIsKeptApartFromChildOrder)
{
    TPanel owner(nullptr);
    auto* first = new TPanel(&owner);
    auto* second = new TPanel(&owner);
    first->SetParent(&owner);
    second->SetParent(&owner);

    // The front is the end of the control list, so first moves behind second there, while its
    // component index stays 0.
    first->BringToFront();
    EXPECT_EQ(owner.ControlList(), (std::vector<TControl*>{second, first}));
    EXPECT_EQ(first->ComponentIndex(), 0) << "z-order does not move the component order";

    second->SetComponentIndex(0);
    EXPECT_EQ(second->ComponentIndex(), 0);
    EXPECT_EQ(first->ComponentIndex(), 1);
    EXPECT_EQ(owner.ControlList(), (std::vector<TControl*>{second, first})) << "component order does not move the z-order";
}

TEST(Component, FreeNotificationTellsTheWatcher)
{
    TWatcher watcher(nullptr);
    auto* watched = new TComponent(nullptr);
    watcher.Watched = watched;
    // The two have no owner in common and neither owns the other, so this call is what ties the
    // watcher to the component's end.
    watcher.FreeNotification(watched);
    delete watched;
    EXPECT_EQ(watcher.Watched, nullptr);
}

TEST(Component, LoadingStateLastsUntilLoaded)
{
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    // Called on the owner only; the flags have to reach the child as well, and EndLoading has to
    // clear them again.
    owner.BeginLoading();
    EXPECT_TRUE(child->ComponentState().Contains(TComponentStateFlag::csLoading));
    EXPECT_TRUE(child->ComponentState().Contains(TComponentStateFlag::csReading));
    owner.EndLoading();
    EXPECT_FALSE(child->ComponentState().Contains(TComponentStateFlag::csLoading));
    EXPECT_FALSE(owner.ComponentState().Contains(TComponentStateFlag::csReading));
}

TEST(Component, PublishedPropertiesWorkByName)
{
    TPanel panel(nullptr);
    panel.SetPropertyValue(u"Left", 12);
    panel.SetPropertyValue(u"Caption", QStringLiteral("Hi"));
    // An enum value goes in as its number and comes out of Align() as the enum.
    panel.SetPropertyValue(u"Align", static_cast<int>(TAlign::alTop));
    EXPECT_EQ(panel.Left(), 12);
    EXPECT_EQ(panel.Caption(), QStringLiteral("Hi"));
    EXPECT_EQ(panel.Align(), TAlign::alTop);
    EXPECT_EQ(panel.GetPropertyValue(u"Width").toInt(), panel.Width());
    // Margins is an object, and the property hands out a pointer to the panel's own one. Setting
    // Left through that pointer therefore shows up in panel.Margins(), which a copy would not do.
    auto* margins = panel.GetPropertyValue(u"Margins").value<TPersistent*>();
    ASSERT_NE(margins, nullptr);
    margins->SetPropertyValue(u"Left", 7);
    EXPECT_EQ(panel.Margins().Left(), 7);
}
