// The framework's controls as Qt's accessibility hands them to a screen reader: what each tells and
// what its actions do.
#include "Accessible.h"
#include "Form.h"
#include "Vantrel.Button.h"
#include "Vantrel.Checkbox.h"
#include "Vantrel.Lists.h"
#include "Vantrel.Progress.h"
#include "Vantrel.Scrollbar.h"
#include "Vantrel.StandardIcons.h"
#include "Vantrel.TextBox.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantrel;

namespace {

/// A shown form.
class FrameworkAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form.SetBounds(0, 0, 500, 400);
        Form.Show();
    }

    // Builds a control with the form as its constructor argument and its parent, then gives it a
    // fixed rectangle. Controls placed in one test therefore lie on top of each other, which does
    // no harm because the tests work through setters and accessible interfaces and never by screen
    // position.
    template <class T>
    T* Place()
    {
        auto* control = new T(&Form);
        control->SetParent(&Form);
        control->SetBounds(10, 10, 200, 30);
        return control;
    }

    // The test framework builds a new fixture for each test, so every test starts with its own
    // form and no controls from an earlier one.
    Platform::TForm Form{nullptr};
};

TEST_F(FrameworkAccessibleTest, CheckBoxTogglesThroughItsActionAndTellsItsState)
{
    auto* box = Place<FXCheckBox>();
    box->SetText(QStringLiteral("Remove leftover program data"));
    // With the grayed state allowed a toggle goes through three states and not two, which is what
    // the table of steps below expects.
    box->SetAllowGrayed(true);
    int changes = 0;
    box->OnChange = [&](Platform::TComponent*) { ++changes; };
    QAccessibleInterface* accessible = Platform::AccessibleOf(*box);
    EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Remove leftover program data"));

    struct Step {
        bool Checked, Mixed;
    };
    // Unchecked -> Checked -> Grayed -> Unchecked, as clicks go.
    const Step steps[] = {{true, false}, {false, true}, {false, false}};
    // The steps depend on each other, since each toggle starts from the state the previous one
    // left. Grayed is told as mixed and not as checked, so the second step expects checked to be
    // false again.
    for (const Step& step : steps) {
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(accessible->state().checked, step.Checked);
        EXPECT_EQ(accessible->state().checkStateMixed, step.Mixed);
    }
    EXPECT_EQ(changes, 3) << "each toggle is the user's, as a click";

    // Three toggles have brought the box back to Unchecked. If the disabled box still obeyed the
    // action, this fourth toggle would make it Checked, so the state below tells the two outcomes
    // apart.
    box->SetEnabled(false);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(box->State(), FXCheckBoxState::Unchecked) << "a disabled box does not toggle";
}

TEST_F(FrameworkAccessibleTest, ButtonsPressAsAClickAndToggleKindsTellTheirState)
{
    // What one kind of button must tell: its role, the single action it offers, and whether it can
    // be checked.
    struct Case {
        FXButtonKind Kind;
        QAccessible::Role Role;
        QString Action;
        bool Checkable;
    };
    const Case cases[] = {
        {FXButtonKind::Normal, QAccessible::Button, QAccessibleActionInterface::pressAction(), false},
        {FXButtonKind::Toggle, QAccessible::Button, QAccessibleActionInterface::toggleAction(), true},
        {FXButtonKind::Dropdown, QAccessible::ButtonMenu, QAccessibleActionInterface::pressAction(), false},
        {FXButtonKind::Link, QAccessible::Link, QAccessibleActionInterface::pressAction(), false},
    };
    for (const Case& c : cases) {
        auto* button = Place<FXButton>();
        button->SetButtonKind(c.Kind);
        button->SetText(QStringLiteral("Uninstall"));
        int clicks = 0;
        button->OnClick = [&](Platform::TComponent*) { ++clicks; };
        QAccessibleInterface* accessible = Platform::AccessibleOf(*button);
        SCOPED_TRACE(static_cast<int>(c.Kind));
        EXPECT_EQ(accessible->role(), c.Role);
        EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Uninstall"));
        // The whole list is compared, so a kind that offered a second action would fail here as
        // well as one that named its action differently.
        EXPECT_EQ(accessible->actionInterface()->actionNames(), QStringList{c.Action});
        accessible->actionInterface()->doAction(c.Action);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(accessible->state().checkable, c.Checkable);
        // Checkable serves as the expected value twice: a new button starts unchecked, so after
        // one action only the toggle kind is checked, while the other kinds stay unchecked however
        // often they are pressed.
        EXPECT_EQ(accessible->state().checked, c.Checkable) << "a toggle is checked after one press";
        // The click handler holds this pass's counter by reference, so the button goes before the
        // counter leaves scope. The accessible interface must not be used after this either.
        delete button;
    }
}

TEST_F(FrameworkAccessibleTest, AnIconOnlyButtonIsNamedByItsAccessibleName)
{
    auto* button = Place<FXButton>();
    // The button gets no text at all here, so the name a screen reader reads can come only from
    // the accessible name set next.
    button->SetShowText(false);
    button->SetAccessibleName(QStringLiteral("Close"));
    EXPECT_EQ(Platform::AccessibleOf(*button)->text(QAccessible::Name), QStringLiteral("Close"));
}

TEST_F(FrameworkAccessibleTest, ValuesOfProgressAndScrollBarsAreReadAndStepped)
{
    auto* progress = Place<FXProgress>();
    // The value is read right after it is set, with no event loop run in between, so it must not
    // have to travel there through an animation.
    progress->SetAnimations(false);
    QAccessibleValueInterface* progressValue = Platform::AccessibleOf(*progress)->valueInterface();
    // The lines below dereference this pointer, so the test has to end here when the progress bar
    // offers no value interface.
    ASSERT_TRUE(progressValue);
    progress->SetValue(40);
    EXPECT_EQ(progressValue->currentValue().toDouble(), 40.0);
    EXPECT_EQ(progressValue->maximumValue().toDouble(), 100.0);
    // A write through the accessible interface is ignored, so the progress keeps the 40 that the
    // program set.
    progressValue->setCurrentValue(90.0);
    EXPECT_EQ(progress->Value(), 40) << "nobody sets the progress from outside";

    auto* bar = Place<FXScrollbar>();
    bar->SetMax(10);
    bar->SetSmallChange(3);
    QAccessibleInterface* accessible = Platform::AccessibleOf(*bar);
    EXPECT_EQ(accessible->role(), QAccessible::ScrollBar);
    struct Step {
        QString Action;
        std::int64_t Position;
    };
    // Steps of SmallChange, held inside Min..Max.
    const Step steps[] = {{QAccessibleActionInterface::increaseAction(), 3},
                          {QAccessibleActionInterface::increaseAction(), 6},
                          {QAccessibleActionInterface::increaseAction(), 9},
                          {QAccessibleActionInterface::increaseAction(), 10},
                          {QAccessibleActionInterface::decreaseAction(), 7}};
    // From 0 the steps of 3 give 3, 6 and 9; the next would give 12 and is held at 10. The
    // decrease then counts from the held position, 10 - 3 = 7, and not from 12. Position and
    // accessible value are compared after each step, so the two cannot drift apart.
    for (const Step& step : steps) {
        accessible->actionInterface()->doAction(step.Action);
        EXPECT_EQ(bar->Position(), step.Position);
        EXPECT_EQ(accessible->valueInterface()->currentValue().toDouble(), static_cast<double>(step.Position));
    }
}

TEST_F(FrameworkAccessibleTest, ListItemsAreChildrenThatPressToBeChosen)
{
    auto* list = Place<FXLinearStringsList>();
    list->SetBounds(10, 10, 400, 300);
    list->SetItems({QStringLiteral("parlix"), QStringLiteral("parlix-helper")});
    int selects = 0;
    list->OnItemSelect = [&](Platform::TComponent*) { ++selects; };
    QAccessibleInterface* accessible = Platform::AccessibleOf(*list);
    EXPECT_EQ(accessible->role(), QAccessible::List);
    // Children are picked by role, so the test does not depend on the list having no children of
    // other kinds.
    std::vector<QAccessibleInterface*> items;
    for (int i = 0; i < accessible->childCount(); ++i)
        if (accessible->child(i)->role() == QAccessible::ListItem)
            items.push_back(accessible->child(i));
    // Both entries are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->text(QAccessible::Name), QStringLiteral("parlix-helper"));
    EXPECT_EQ(items[1]->parent(), accessible);
    EXPECT_FALSE(items[1]->state().selected);
    // Pressing the second child must go the same way as a choice by the user: the index moves to
    // 1, the selected state follows it and the select event comes once.
    items[1]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_TRUE(items[1]->state().selected);
    EXPECT_FALSE(items[0]->state().selected);
    EXPECT_EQ(selects, 1);

    list->SetItems({QStringLiteral("only")});
    // The children are asked for again through the list's own interface. The pointers collected in
    // items belong to the replaced strings and are not used any more.
    int listed = 0;
    for (int i = 0; i < accessible->childCount(); ++i)
        listed += accessible->child(i)->role() == QAccessible::ListItem ? 1 : 0;
    EXPECT_EQ(listed, 1) << "the children follow the items";
}

TEST_F(FrameworkAccessibleTest, TextBoxesAndStandardIconsReadWhatTheyShow)
{
    auto* text = Place<FXTextBox>();
    text->SetText(QStringLiteral("The application was successfully uninstalled"));
    EXPECT_EQ(Platform::AccessibleOf(*text)->role(), QAccessible::StaticText);
    EXPECT_EQ(Platform::AccessibleOf(*text)->text(QAccessible::Name), QStringLiteral("The application was successfully uninstalled"));

    auto* icon = Place<FXStandardIcon>();
    icon->SetSelectedIcon(FXStandardIconType::Warning);
    EXPECT_EQ(Platform::AccessibleOf(*icon)->role(), QAccessible::Graphic);
    EXPECT_EQ(Platform::AccessibleOf(*icon)->text(QAccessible::Name), QStringLiteral("Warning"));
    // Until now the icon was named after its type; an accessible name takes the place of that
    // default.
    icon->SetAccessibleName(QStringLiteral("The disk is almost full"));
    EXPECT_EQ(Platform::AccessibleOf(*icon)->text(QAccessible::Name), QStringLiteral("The disk is almost full"));
}

} // namespace
