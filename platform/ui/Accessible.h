#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>

#include <vector>

namespace Platform {

class TControl;

/// How assistive technology (a screen reader, through Qt's accessibility and AT-SPI) sees one
/// control. The base answers from what every control has: its name is the text it shows, or its
/// AccessibleName where it shows none; its description is its Hint; its states come from its
/// visibility, its enabled state and the keyboard focus; its children are its child controls. A
/// kind of control derives from it and answers its role, states, actions and value from the
/// control's own fields.
///
/// Parts a control draws itself that are objects to the user (list items, the title bar's
/// buttons, menu items) are children too: a kind gives their count and answers for each one.
class TAccessibleControl : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleControl(TControl& Control, QAccessible::Role Role);
    ~TAccessibleControl() override;
    TAccessibleControl(const TAccessibleControl&) = delete;
    TAccessibleControl& operator=(const TAccessibleControl&) = delete;

    /// The control, or nullptr once it is going.
    TControl* Control() const;

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return FRole; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    /// Tells listening assistive technology about a part (a newly highlighted item, for example).
    void NotifyPart(int Index, QAccessible::Event Event) const;

protected:
    /// The text the control shows; the base: its Caption.
    virtual QString ShownText() const;
    /// The name: the shown text, or the AccessibleName where the control shows none.
    virtual QString Name() const;

    /// Parts of the control's own drawing that are children of their own.
    virtual int PartCount() const { return 0; }
    virtual QAccessible::Role PartRole(int) const { return QAccessible::Client; }
    virtual QString PartName(int) const { return {}; }
    /// In the control's client coordinates.
    virtual QRect PartRect(int) const { return {}; }
    virtual QAccessible::State PartState(int Index) const;
    virtual QStringList PartActions(int) const { return {}; }
    virtual void PerformPart(int, const QString&) {}

private:
    class TPart;

    QAccessibleInterface* Part(int Index) const;
    void ReleaseParts(std::size_t Keep) const;

    TControl* FControl;
    QAccessible::Role FRole;
    mutable std::vector<QAccessible::Id> FParts;
};

/// A text the control shows, for reading (labels, text boxes, value boxes). An AccessibleName
/// says what the text is: a box showing "210" named "Messages, You" reads "Messages, You: 210".
class TAccessibleText : public TAccessibleControl {
public:
    explicit TAccessibleText(TControl& Control, QAccessible::Role Role = QAccessible::StaticText)
        : TAccessibleControl(Control, Role)
    {
    }

protected:
    QString Name() const override;
};

/// Text as a screen reader reads it: line breaks become pauses (", ").
QString SpokenText(const QString& Text);

/// The control's interface for Qt's accessibility; nullptr for a windowed control without a window.
QAccessibleInterface* AccessibleOf(TControl& Control);
/// Tell listening assistive technology about a change of the control; nothing while none listens
/// or none has asked for the control yet.
void NotifyAccessible(TControl& Control, QAccessible::Event Event);
void NotifyAccessibleState(TControl& Control, const QAccessible::State& Changed);
void NotifyAccessibleValue(TControl& Control, const QVariant& Value);
/// A check box's or toggle's checked (or mixed) state changed.
void NotifyAccessibleChecked(TControl& Control);
/// Drops the interface of a control that is going.
void ReleaseAccessible(TControl& Control);
/// Lets Qt's accessibility ask the controls behind their widgets; once per process, any time after
/// the application object exists.
void InstallAccessibleFactory();

} // namespace Platform
