#include "Button.h"

#include "ExceptionHandling.h"
#include "WidgetBridge.h"

#include <QCommandLinkButton>
#include <QFocusEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

namespace Platform {

namespace {

constexpr int DefaultButtonWidth = 75;
constexpr int DefaultButtonHeight = 25;
/// A disabled command link's caption lies this far (of 255) from its colour to the background.
constexpr int DisabledFade = 128;
constexpr int FocusFrameWidth = 2;
constexpr int FocusFrameInset = 2;
constexpr qreal FocusFrameRadius = 3;

/// A command link that frames itself in its caption's colour while it has a focus that a click
/// did not give it: the style frames a command link only while the pointer is over it.
class TCommandLinkWidget : public TWidgetBridge<QCommandLinkButton> {
public:
    using TWidgetBridge::TWidgetBridge;

protected:
    void initStyleOption(QStyleOptionButton* option) const override
    {
        QCommandLinkButton::initStyleOption(option);
        // A link disabled under the pointer hears of no leave: it would keep its hover face.
        if (!isEnabled())
            option->state &= ~QStyle::State_MouseOver;
    }

    void focusInEvent(QFocusEvent* e) override
    {
        // The window's own focus moves (Tab, arrows) come as "other"; a click hides the frame,
        // and the window's return to the front keeps it as it was.
        switch (e->reason()) {
        case Qt::MouseFocusReason: FKeyboardFocus = false; break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason: break;
        default: FKeyboardFocus = true; break;
        }
        QCommandLinkButton::focusInEvent(e);
    }

    void paintEvent(QPaintEvent* e) override
    {
        TWidgetBridge::paintEvent(e);
        if (!hasFocus() || !FKeyboardFocus)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), FocusFrameWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal inset = FocusFrameInset + FocusFrameWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), FocusFrameRadius, FocusFrameRadius);
    }

private:
    bool FKeyboardFocus = false;
};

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
    if (FStyle == TButtonStyle::bsCommandLink) {
        auto* link = new TCommandLinkWidget(this);
        ApplyColors(*link);
        button = link;
    } else {
        button = new TWidgetBridge<QPushButton>(this);
    }
    button->setAutoDefault(false);
    button->setDefault(FDefault);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { CallProtected(this, [this] { Click(); }); });
    return button;
}

void TButton::FontChanged()
{
    TWinControl::FontChanged();
    UpdateLinkColors();
}

void TButton::ColorChanged()
{
    TWinControl::ColorChanged();
    UpdateLinkColors();
}

void TButton::UpdateLinkColors()
{
    if (auto* link = qobject_cast<QCommandLinkButton*>(HandleAllocated() ? Handle() : nullptr))
        ApplyColors(*link);
}

void TButton::ApplyColors(QCommandLinkButton& link) const
{
    const QColor text = ToQColor(Font().Color());
    const QColor background = ToQColor(Color());
    const auto fade = [&](int from, int to) { return from + (to - from) * DisabledFade / 255; };
    const QColor disabled(fade(text.red(), background.red()), fade(text.green(), background.green()),
                          fade(text.blue(), background.blue()));
    QPalette palette = link.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, text);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    // The window's background shows through; a picture of the control draws it the same way.
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    link.setPalette(palette);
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
