/*
 * Keeps a title bar panel's colours, font and children in step with the theme. UpdateColors
 * resolves the colours, and the constructor, UpdateTheme and EnabledChanged all go through it. It
 * dereferences ThemeManager unchecked, so a panel may only be created and updated while the
 * manager exists.
 */
#include "Vantrel.TitlebarPanel.h"

#include "Vantrel.Controls.h"
#include "Vantrel.ThemeManager.h"

namespace Vantrel {

namespace {

/// The text colour of a disabled panel.
constexpr Platform::TColor DisabledForeground = 0x808080;

} // namespace

FXTitleBarPanel::FXTitleBarPanel(Platform::TComponent* AOwner)
    : TCustomTitleBarPanel(AOwner),
      FDrawColors(std::make_unique<FXCompleteColorSet>()),
      FCustomColors(std::make_unique<FXColorSets>(this))
{
    UpdateColors();
}

const Platform::TPropertyList& FXTitleBarPanel::PublishedProperties() const
{
    static const Platform::TPropertyList list(TCustomTitleBarPanel::PublishedProperties(), {
        Platform::PublishObjectProperty<FXTitleBarPanel, FXColorSets>(QStringLiteral("CustomColors"), &FXTitleBarPanel::CustomColors),
        Platform::PublishObjectProperty<FXTitleBarPanel, Platform::TMargins>(QStringLiteral("Margins"), &FXTitleBarPanel::Margins),
    });
    return list;
}

void FXTitleBarPanel::Redraw(bool)
{
    Invalidate();
}

void FXTitleBarPanel::UpdateColors()
{
    // The order matters: theme colours first, custom ones over them, and the disabled grey last.
    FDrawColors->Assign(*ThemeManager->SystemColor);
    if (Enabled() && FCustomColors->Enabled())
        FDrawColors->LoadFrom(*FCustomColors, ThemeManager->DarkTheme());
    if (!Enabled())
        FDrawColors->SetForeGround(DisabledForeground);
    Font().SetColor(FDrawColors->ForeGround());
}

void FXTitleBarPanel::UpdateTheme(bool UpdateChildren)
{
    UpdateColors();
    DrawRect = Platform::Bounds(0, 0, Width(), Height());
    Invalidate();
    // With false the update stops at this panel.
    if (!UpdateChildren)
        return;
    for (Platform::TControl* child : ControlList())
        if (auto* component = dynamic_cast<IFXComponent*>(child))
            component->UpdateTheme(UpdateChildren);
}

void FXTitleBarPanel::EnabledChanged()
{
    // Enabling changes only this panel's colours; children are not updated from here.
    TCustomTitleBarPanel::EnabledChanged();
    UpdateColors();
    Invalidate();
}

void FXTitleBarPanel::WndProc(Platform::TMessage& Message)
{
    TCustomTitleBarPanel::WndProc(Message);
    // The panel handles the message first, then passes framework messages, both range ends
    // included, to its children.
    if (Message.Msg >= FXMessageFirst && Message.Msg <= FXMessageLast)
        Broadcast(Message);
}

} // namespace Vantrel
