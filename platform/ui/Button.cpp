#include "Button.h"

#include "ExceptionHandling.h"
#include "WidgetBridge.h"

#include <QCommandLinkButton>
#include <QPushButton>

namespace Platform {

namespace {

constexpr int DefaultButtonWidth = 75;
constexpr int DefaultButtonHeight = 25;

} // namespace

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetTabStop(true);
    SetBounds(0, 0, DefaultButtonWidth, DefaultButtonHeight);
}

const TPropertyList& TButton::PublishedProperties() const
{
    static const TPropertyList list(TWinControl::PublishedProperties(), {
        PublishProperty<TButton, QString>(QStringLiteral("Caption"), TPropertyKind::String, &TButton::Caption, &TButton::SetCaption),
        PublishEnumProperty<TButton, TButtonStyle>(QStringLiteral("Style"), &TButton::Style, &TButton::SetStyle),
        PublishProperty<TButton, QString>(QStringLiteral("CommandLinkHint"), TPropertyKind::String, &TButton::CommandLinkHint, &TButton::SetCommandLinkHint),
        PublishProperty<TButton, bool>(QStringLiteral("Default"), TPropertyKind::Boolean, &TButton::Default, &TButton::SetDefault),
        PublishProperty<TButton, bool>(QStringLiteral("Cancel"), TPropertyKind::Boolean, &TButton::Cancel, &TButton::SetCancel),
        PublishProperty<TButton, int>(QStringLiteral("ModalResult"), TPropertyKind::Integer, &TButton::ModalResult, &TButton::SetModalResult),
    });
    return list;
}

void TButton::SetStyle(TButtonStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    // A push button cannot turn into a command link: the window is made again.
    RecreateWnd();
}

void TButton::SetCommandLinkHint(const QString& value)
{
    if (value == FCommandLinkHint)
        return;
    FCommandLinkHint = value;
    ApplyText();
}

void TButton::SetDefault(bool value)
{
    if (value == FDefault)
        return;
    FDefault = value;
    if (auto* button = qobject_cast<QPushButton*>(HandleAllocated() ? Handle() : nullptr))
        button->setDefault(value);
}

QWidget* TButton::CreateWidget()
{
    QPushButton* button = nullptr;
    if (FStyle == TButtonStyle::bsCommandLink)
        button = new TWidgetBridge<QCommandLinkButton>(this);
    else
        button = new TWidgetBridge<QPushButton>(this);
    button->setAutoDefault(false);
    button->setDefault(FDefault);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { CallProtected(this, [this] { Click(); }); });
    return button;
}

void TButton::ApplyText()
{
    if (!HandleAllocated())
        return;
    if (auto* link = qobject_cast<QCommandLinkButton*>(Handle())) {
        link->setText(Caption());
        link->setDescription(FCommandLinkHint);
    } else if (auto* button = qobject_cast<QPushButton*>(Handle())) {
        button->setText(Caption());
    }
}

void TButton::Click()
{
    if (FModalResult != mrNone)
        if (TForm* form = GetParentForm(this))
            form->SetModalResult(FModalResult);
    TWinControl::Click();
}

bool TButton::HandlesDialogKey(std::uint16_t Key)
{
    if (!((Key == VK_RETURN && FDefault) || (Key == VK_ESCAPE && FCancel)) || !CanFocus())
        return false;
    Click();
    return true;
}

} // namespace Platform
