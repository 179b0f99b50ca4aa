// The controls as Qt's accessibility hands them to a screen reader: asked through QAccessible, as
// the accessibility bridge asks. (Change events reach only a platform bridge that is switched on,
// so they are not seen here.)
#include "Accessible.h"
#include "Form.h"
#include "Label.h"
#include "PaintBox.h"
#include "Panel.h"
#include "TitleBarPanel.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

/// A shown form.
class AccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.SetBounds(0, 0, 400, 300);
        Form.Show();
    }

    // Reads the name through the same text() call a bridge makes, so the tests see the finished
    // wording and not the caption or accessible name that went into it.
    static QString Name(TControl& control) { return AccessibleOf(control)->text(QAccessible::Name); }

    // Built and destroyed afresh with the fixture for each test. It also owns the controls the
    // tests create, so they need no delete of their own.
    TForm Form{nullptr};
};

// Makes a control of type T that the form both owns and shows. The constructor argument sets the
// owner, which frees it; SetParent puts it among the form's children.
template <class T>
T* Place(TForm& form)
{
    auto* control = new T(&form);
    control->SetParent(&form);
    return control;
}

TEST_F(AccessibleTest, NamesComeFromWhatTheControlShows)
{
    struct Case {
        const char* Kind;
        QString Caption;
        QString AccessibleName;
        QString Name;
        QAccessible::Role Role;
    };
    // With both texts set, the expected name is "accessible name: caption", as in "Messages, You:
    // 210"; with one set, it is that one alone. A line break turns into ", " and \r\n counts as a
    // single break, so "hello\r\nworld\rbye" gets two commas, not three. A panel's role depends on
    // its caption: StaticText with one, Pane without.
    const Case cases[] = {
        {"label", QStringLiteral("Select a chat"), {}, QStringLiteral("Select a chat"), QAccessible::StaticText},
        // A value box is named by what it shows the value of.
        {"label", QStringLiteral("210"), QStringLiteral("Messages, You"), QStringLiteral("Messages, You: 210"), QAccessible::StaticText},
        {"label", QStringLiteral("hello\r\nworld\rbye"), {}, QStringLiteral("hello, world, bye"), QAccessible::StaticText},
        // Icon-font glyphs say nothing aloud.
        {"label", QStringLiteral("\uE9D2"), {}, QString(), QAccessible::StaticText},
        {"label", {}, QStringLiteral("Top words, You"), QStringLiteral("Top words, You"), QAccessible::StaticText},
        {"panel", QStringLiteral("01:30"), QStringLiteral("First response time, Them"),
         QStringLiteral("First response time, Them: 01:30"), QAccessible::StaticText},
        {"panel", {}, QStringLiteral("Header"), QStringLiteral("Header"), QAccessible::Pane},
        {"paint box", {}, QStringLiteral("Messaging times"), QStringLiteral("Messaging times"), QAccessible::Graphic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Caption.toStdString());
        // QByteArray compares the characters, where == on two const char* would compare addresses.
        // The casts give the branches of the conditional one common type.
        TControl* control = QByteArray(c.Kind) == "label" ? static_cast<TControl*>(Place<TLabel>(Form))
                            : QByteArray(c.Kind) == "panel" ? static_cast<TControl*>(Place<TPanel>(Form))
                                                            : static_cast<TControl*>(Place<TPaintBox>(Form));
        control->SetCaption(c.Caption);
        control->SetAccessibleName(c.AccessibleName);
        EXPECT_EQ(Name(*control), c.Name);
        EXPECT_EQ(AccessibleOf(*control)->role(), c.Role);
    }
}

TEST_F(AccessibleTest, TheTreeFollowsTheControlsAndTheirStates)
{
    auto* panel = Place<TPanel>(Form);
    // An empty caption keeps the panel a plain container, since a panel with a caption is reported
    // as static text.
    panel->SetCaption(QString());
    // The form owns the label but the panel is its parent. The accessible tree has to follow the
    // parent, which is why the form is expected to have one child below and not two.
    auto* label = new TLabel(&Form);
    label->SetParent(panel);
    label->SetCaption(QStringLiteral("Inside"));
    label->SetHint(QStringLiteral("What the label says"));

    // Starts from the form's widget, as a bridge does, and walks down from there. The ASSERTs on
    // the interface and on the child counts stop the test before a missing interface would be
    // dereferenced.
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(Form.Handle());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->role(), QAccessible::Window);
    ASSERT_EQ(form->childCount(), 1);
    QAccessibleInterface* pane = form->child(0);
    // Compares pointers: walking the tree and asking for the control directly must lead to the
    // same interface object.
    EXPECT_EQ(pane, AccessibleOf(*panel));
    ASSERT_EQ(pane->childCount(), 1);
    QAccessibleInterface* text = pane->child(0);
    EXPECT_EQ(text->parent(), pane);
    EXPECT_EQ(text->text(QAccessible::Description), QStringLiteral("What the label says"));
    // The starting state, checked so that the changes seen below can only come from the panel.
    EXPECT_FALSE(text->state().invisible);
    EXPECT_FALSE(text->state().disabled);

    // Only the panel is changed from here on. The label's own settings stay as they were, and the
    // interface fetched earlier must report the new state when asked again.
    panel->SetEnabled(false);
    EXPECT_TRUE(text->state().disabled) << "a control in a disabled container is disabled";
    panel->Hide();
    EXPECT_TRUE(text->state().invisible) << "a control in a hidden container does not show";
}

TEST_F(AccessibleTest, AGoneControlLeavesTheTree)
{
    auto* label = Place<TLabel>(Form);
    label->SetCaption(QStringLiteral("Soon gone"));
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(Form.Handle());
    // The id is taken while the label lives. The interface pointer may not be used after the
    // delete, but its id can still be looked up to see whether the interface is registered.
    const QAccessible::Id id = QAccessible::uniqueId(AccessibleOf(*label));
    delete label;
    EXPECT_EQ(form->childCount(), 0);
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "its interface went with it";
}

TEST_F(AccessibleTest, TitleBarButtonsPressLikeAClick)
{
    auto* bar = Place<TCustomTitleBarPanel>(Form);
    bar->SetAlign(TAlign::alTop);
    // No control is placed on the bar, so the children counted below are the caption buttons,
    // which the form's title bar provides once it is enabled and has the bar as its control.
    Form.CustomTitleBar().SetEnabled(true);
    Form.CustomTitleBar().SetControl(bar);
    QAccessibleInterface* accessible = AccessibleOf(*bar);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::TitleBar);
    QStringList names;
    QAccessibleInterface* close = nullptr;
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* button = accessible->child(i);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->parent(), accessible);
        names << button->text(QAccessible::Name);
        // The last entry is the name just added, so this keeps the interface that belongs to
        // "Close".
        if (names.back() == QStringLiteral("Close"))
            close = button;
    }
    // Compares the order as well as the names. A mismatch here lets the test go on, while a
    // missing Close button ends it at the ASSERT below, before the pointer is used.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Minimize"), QStringLiteral("Maximize"), QStringLiteral("Close")}));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->rect().isValid());
    ASSERT_TRUE(close->actionInterface());
    // Visible() is read right after this call with no event processing between, so the press has
    // to close the form before doAction returns.
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Form.Visible()) << "Close closes the form";
}

} // namespace
