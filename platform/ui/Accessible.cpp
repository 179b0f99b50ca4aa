/*
 * Presents the program's controls to Qt's accessibility as a tree of interfaces. Windowed controls
 * are reached through their widgets, by a factory that Qt calls; windowless ones are created on
 * first request and kept in a table here, by control address. Below a control come its child
 * controls and then the parts it draws itself, each part being a small object that passes
 * questions back to its owner. Changes are reported through the Notify functions, which for a
 * windowless control do nothing until its interface has been asked for. ReleaseAccessible must run
 * before a windowless control's memory goes, or the table would keep a dangling key.
 */
#include "Accessible.h"

#include "WidgetBridge.h"

#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

#include <unordered_map>

namespace Platform {

namespace {

/// The interfaces of windowless controls; those of windowed ones Qt keeps with their widgets.
std::unordered_map<const TControl*, QAccessible::Id>& WindowlessInterfaces()
{
    static std::unordered_map<const TControl*, QAccessible::Id> interfaces;
    return interfaces;
}

/// The nearest control with a window at or above control, and control's offset in it.
TWinControl* WindowOf(const TControl& control, QPoint& offset)
{
    // Positions are added up until a control with a window is reached, whose own position is left
    // out. A label at (5,3) in a panel without a window at (10,20) gives (15,23); a control with
    // its own window leaves offset unchanged. Windowed controls whose handle does not exist yet
    // are passed through like windowless ones.
    for (const TControl* at = &control; at; at = at->Parent()) {
        if (auto* windowed = dynamic_cast<const TWinControl*>(at); windowed && windowed->HandleAllocated())
            return const_cast<TWinControl*>(windowed);
        offset += QPoint(at->Left(), at->Top());
    }
    return nullptr;
}

/// The control's interface if someone asked for it before: nobody needs to hear of changes to the
/// others, and a control changed during its own construction must not get the interface of its base.
QAccessibleInterface* AskedAccessibleOf(TControl& control)
{
    // Spares all the work below while no assistive technology is listening.
    if (!QAccessible::isActive())
        return nullptr;
    if (dynamic_cast<TWinControl*>(&control))
        return AccessibleOf(control);
    // Looks up only. AccessibleOf would create the missing interface here.
    const auto& interfaces = WindowlessInterfaces();
    const auto found = interfaces.find(&control);
    return found == interfaces.end() ? nullptr : QAccessible::accessibleInterface(found->second);
}

QAccessibleInterface* WidgetAccessible(const QString&, QObject* object)
{
    auto* link = dynamic_cast<TWidgetLink*>(object);
    TWinControl* control = link ? link->Control() : nullptr;
    // nullptr tells Qt that this factory has no answer, so other factories and Qt's own widget
    // interfaces get their turn. That covers objects without a control behind them and controls
    // for which NativeWidget() is set.
    if (!control || control->NativeWidget())
        return nullptr;
    // Qt takes ownership of the new interface and keeps it for the widget, so later queries do not
    // come back here.
    return control->CreateAccessible();
}

} // namespace

// ---- the parts a control draws itself

/// One part of a control's drawing, answered by the control's interface.
class TAccessibleControl::TPart : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TPart(const TAccessibleControl& Owner, int Index) : FOwner(Owner), FIndex(Index) {}

    // The owner's count may shrink while a screen reader still holds this part, so the methods
    // that ask the owner about FIndex check this first.
    bool isValid() const override { return FOwner.isValid() && FIndex < FOwner.PartCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FOwner.window(); }
    QAccessibleInterface* parent() const override { return const_cast<TAccessibleControl*>(&FOwner); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name && isValid() ? FOwner.PartName(FIndex) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // PartRect is in client coordinates, Qt wants screen coordinates. A part at (4,20) in a
        // control whose rectangle starts at (300,200) lies at (304,220).
        return FOwner.PartRect(FIndex).translated(FOwner.rect().topLeft());
    }
    QAccessible::Role role() const override { return isValid() ? FOwner.PartRole(FIndex) : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        if (!isValid()) {
            QAccessible::State gone;
            gone.invalid = true;
            return gone;
        }
        return FOwner.PartState(FIndex);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed before the pointer becomes void*: the action interface is the second
        // base and has an address of its own, which Qt uses as it is.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return isValid() ? FOwner.PartActions(FIndex) : QStringList(); }
    void doAction(const QString& name) override
    {
        // Actions can change between the moment they were listed and the call, so only a name the
        // owner offers now is performed.
        if (isValid() && FOwner.PartActions(FIndex).contains(name))
            const_cast<TAccessibleControl&>(FOwner).PerformPart(FIndex, name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // A plain reference, valid because the owner deletes its parts in its destructor.
    const TAccessibleControl& FOwner;
    int FIndex;
};

// ---- the control

TAccessibleControl::TAccessibleControl(TControl& Control, QAccessible::Role Role) : FControl(&Control), FRole(Role) {}

TAccessibleControl::~TAccessibleControl()
{
    // The parts are registered with Qt on their own and refer to this object, so they have to go
    // first.
    ReleaseParts(0);
}

TControl* TAccessibleControl::Control() const
{
    // Reads the flag from the control itself: the interface may outlive the start of the control's
    // destruction, but not its memory.
    return FControl->ComponentState().Contains(TComponentStateFlag::csDestroying) ? nullptr : FControl;
}

bool TAccessibleControl::isValid() const
{
    return Control() != nullptr;
}

QObject* TAccessibleControl::object() const
{
    auto* windowed = dynamic_cast<TWinControl*>(FControl);
    // A windowless control has no QObject to offer. Qt then knows its interface only by the id it
    // was registered under.
    return windowed && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
}

QWindow* TAccessibleControl::window() const
{
    QPoint offset;
    TWinControl* windowed = Control() ? WindowOf(*FControl, offset) : nullptr;
    return windowed ? windowed->Handle()->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TAccessibleControl::parent() const
{
    TControl* control = Control();
    if (!control)
        return nullptr;
    if (TWinControl* parent = control->Parent())
        return AccessibleOf(*parent);
    // A control without a parent hangs directly below the application, which closes the path from
    // any control up to the root.
    return QAccessible::queryAccessibleInterface(qApp);
}

QAccessibleInterface* TAccessibleControl::child(int index) const
{
    TControl* control = Control();
    auto* windowed = dynamic_cast<TWinControl*>(control);
    const int controls = windowed ? windowed->ControlCount() : 0;
    if (index < 0)
        return nullptr;
    if (index < controls)
        return AccessibleOf(*windowed->Controls(index));
    // Child controls come first, then the parts. With 3 controls and 2 parts, index 3 is part 0,
    // index 4 is part 1, and index 5 gives nullptr from Part.
    return Part(index - controls);
}

int TAccessibleControl::childCount() const
{
    TControl* control = Control();
    if (!control)
        return 0;
    // Must agree with the numbering in child(): Qt walks the indexes from 0 up to this count.
    auto* windowed = dynamic_cast<TWinControl*>(control);
    return (windowed ? windowed->ControlCount() : 0) + PartCount();
}

int TAccessibleControl::indexOfChild(const QAccessibleInterface* child) const
{
    // Comparing pointers works because AccessibleOf and Part give the same object for the same
    // child as long as it is registered. The search creates interfaces for children not asked for
    // before.
    const int count = childCount();
    for (int i = 0; i < count; ++i)
        if (this->child(i) == child)
            return i;
    return -1;
}

QAccessibleInterface* TAccessibleControl::childAt(int x, int y) const
{
    // Backwards, so that where children overlap a part wins over a child control, and a later
    // control over an earlier one. x and y are screen coordinates, like rect().
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* candidate = child(i);
        if (candidate && !candidate->state().invisible && candidate->rect().contains(x, y))
            return candidate;
    }
    return nullptr;
}

QString TAccessibleControl::text(QAccessible::Text type) const
{
    TControl* control = Control();
    if (!control)
        return {};
    switch (type) {
    case QAccessible::Name: return Name();
    case QAccessible::Description: return control->Hint();
    default: return {};
    }
}

QRect TAccessibleControl::rect() const
{
    TControl* control = Control();
    QPoint offset;
    TWinControl* windowed = control ? WindowOf(*control, offset) : nullptr;
    // Without a window at or above the control there is no place on the screen, hence the empty
    // rectangle.
    if (!windowed)
        return {};
    return QRect(windowed->Handle()->mapToGlobal(offset), QSize(control->Width(), control->Height()));
}

QAccessible::State TAccessibleControl::state() const
{
    QAccessible::State state;
    TControl* control = Control();
    if (!control) {
        state.invalid = true;
        return state;
    }
    state.invisible = !control->Showing();
    // A control inside a disabled parent cannot be used even if its own Enabled is set, so one
    // disabled ancestor is enough.
    for (const TControl* at = control; at; at = at->Parent())
        state.disabled = state.disabled || !at->Enabled();
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        // Only windowed controls get focus states here; a top-level window is never reported as
        // focusable, but it is the one that can be active.
        state.focusable = windowed->TabStop() && windowed->Parent() != nullptr;
        state.focused = windowed->Focused();
        state.active = !windowed->Parent() && windowed->HandleAllocated() && windowed->Handle()->isActiveWindow();
    }
    return state;
}

void* TAccessibleControl::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QString TAccessibleControl::ShownText() const
{
    // FControl is used unchecked here and in Name(), as text() has made sure that the control is
    // not going.
    return FControl->Caption();
}

QString TAccessibleControl::Name() const
{
    const QString shown = SpokenText(ShownText());
    // A caption made up only of icon glyphs is empty once it has passed SpokenText, so an icon
    // button is read by its AccessibleName.
    return shown.isEmpty() ? FControl->AccessibleName() : shown;
}

QAccessible::State TAccessibleControl::PartState(int) const
{
    // A part is hidden or disabled along with its control, but the control's focus must not appear
    // on each of its parts. A kind that highlights a part sets that in its override.
    QAccessible::State state = this->state();
    state.focusable = false;
    state.focused = false;
    return state;
}

QAccessibleInterface* TAccessibleControl::Part(int Index) const
{
    const int count = PartCount();
    if (Index < 0 || Index >= count)
        return nullptr;
    // A part keeps its index; only parts beyond the count go.
    ReleaseParts(static_cast<std::size_t>(count));
    // Fills up to Index, since a part's place in FParts is its index. With 2 parts present and
    // Index 4, parts 2, 3 and 4 are created, each taking the size before it is added as its
    // number.
    while (FParts.size() <= static_cast<std::size_t>(Index))
        FParts.push_back(QAccessible::registerAccessibleInterface(new TPart(*this, static_cast<int>(FParts.size()))));
    return QAccessible::accessibleInterface(FParts[static_cast<std::size_t>(Index)]);
}

void TAccessibleControl::ReleaseParts(std::size_t Keep) const
{
    // Removes from the back, so the remaining parts keep their indexes. deleteAccessibleInterface
    // also destroys the part, and its id must not be used afterwards.
    while (FParts.size() > Keep) {
        QAccessible::deleteAccessibleInterface(FParts.back());
        FParts.pop_back();
    }
}

void TAccessibleControl::NotifyPart(int Index, QAccessible::Event Event) const
{
    if (!QAccessible::isActive())
        return;
    // Creates the part if need be, so a newly highlighted item is announced even if nobody has
    // asked for it before.
    if (QAccessibleInterface* part = Part(Index)) {
        QAccessibleEvent event(part, Event);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- text

QString TAccessibleText::Name() const
{
    const QString shown = SpokenText(ShownText());
    const QString& given = Control() ? Control()->AccessibleName() : QString();
    // With only one of the two texts present, that one is the name alone, without a stray colon.
    if (given.isEmpty() || shown.isEmpty())
        return given.isEmpty() ? shown : given;
    return given + QStringLiteral(": ") + shown;
}

QString SpokenText(const QString& Text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*(\\r\\n|\\r|\\n)+\\s*"));
    // Icon-font glyphs live in the private use area: they mean nothing read aloud.
    static const QRegularExpression iconGlyphs(QStringLiteral("[\\x{E000}-\\x{F8FF}]"));
    // The order matters: removing a glyph can leave a space at the edge, and trimming before the
    // replacement keeps line breaks at either end from becoming commas. An icon glyph followed by
    // " Save\r\n\r\n  all\n" becomes "Save, all", because a run of breaks with the blanks around
    // it gives a single pause.
    return QString(Text).remove(iconGlyphs).trimmed().replace(lineBreaks, QStringLiteral(", "));
}

// ---- the link to Qt

QAccessibleInterface* AccessibleOf(TControl& Control)
{
    // Qt finds or creates the interface through WidgetAccessible, so InstallAccessibleFactory must
    // have run for the control's own answers to be used.
    if (auto* windowed = dynamic_cast<TWinControl*>(&Control))
        return windowed->HandleAllocated() ? QAccessible::queryAccessibleInterface(windowed->Handle()) : nullptr;
    auto& interfaces = WindowlessInterfaces();
    if (const auto found = interfaces.find(&Control); found != interfaces.end())
        return QAccessible::accessibleInterface(found->second);
    // Registering hands the interface to Qt, and only the id is kept here. ReleaseAccessible is
    // the counterpart that deletes it.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(Control.CreateAccessible());
    interfaces.emplace(&Control, id);
    return QAccessible::accessibleInterface(id);
}

void NotifyAccessible(TControl& Control, QAccessible::Event Event)
{
    if (QAccessibleInterface* accessible = AskedAccessibleOf(Control)) {
        QAccessibleEvent event(accessible, Event);
        QAccessible::updateAccessibility(&event);
    }
}

void NotifyAccessibleState(TControl& Control, const QAccessible::State& Changed)
{
    if (QAccessibleInterface* accessible = AskedAccessibleOf(Control)) {
        // The bits set in Changed say which states have changed, not their new values. Listeners
        // read those from state(), so the control must be up to date before this call.
        QAccessibleStateChangeEvent event(accessible, Changed);
        QAccessible::updateAccessibility(&event);
    }
}

void NotifyAccessibleValue(TControl& Control, const QVariant& Value)
{
    if (QAccessibleInterface* accessible = AskedAccessibleOf(Control)) {
        QAccessibleValueChangeEvent event(accessible, Value);
        QAccessible::updateAccessibility(&event);
    }
}

void NotifyAccessibleChecked(TControl& Control)
{
    QAccessible::State changed;
    // Both bits are reported, since a box with three states can move between checked and mixed as
    // well as to unchecked.
    changed.checked = true;
    changed.checkStateMixed = true;
    NotifyAccessibleState(Control, changed);
}

void ReleaseAccessible(TControl& Control)
{
    auto& interfaces = WindowlessInterfaces();
    if (const auto found = interfaces.find(&Control); found != interfaces.end()) {
        // The id is copied because erase makes found invalid. Windowed controls are not in this
        // table, so nothing happens for them; Qt drops their interfaces along with the widgets.
        const QAccessible::Id id = found->second;
        interfaces.erase(found);
        QAccessible::deleteAccessibleInterface(id);
    }
}

void InstallAccessibleFactory()
{
    // The initializer of a static local runs once, so repeated calls install the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(&WidgetAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace Platform
