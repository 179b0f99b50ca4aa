#pragma once

#include "Form.h"
#include "WinControl.h"

class QCommandLinkButton;

namespace Platform {

enum class TButtonStyle : std::uint8_t { bsPushButton, bsCommandLink };

/// A push button, or a command link (a caption with a note below it) in the bsCommandLink style.
/// Clicking it sets its form's ModalResult to its own (when not mrNone), then fires OnClick.
/// Enter clicks the Default button and Escape the Cancel button of the window when the focused
/// control does not use the key itself. A command link has no face of its own: it shows its
/// Color (its parent's, by default) and writes in its font's colour, dimmed halfway to the
/// background while disabled, and frames itself in that colour once the keyboard moved the
/// focus onto it.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TButton"); }
    const TPropertyList& PublishedProperties() const override;

    TButtonStyle Style() const { return FStyle; }
    void SetStyle(TButtonStyle value);
    /// The note of a command link.
    const QString& CommandLinkHint() const { return FCommandLinkHint; }
    void SetCommandLinkHint(const QString& value);
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    void Click() override;
    bool NativeWidget() const override { return true; }
    bool HandlesDialogKey(std::uint16_t Key) override;

protected:
    QWidget* CreateWidget() override;
    void ApplyText() override;
    void FontChanged() override;
    void ColorChanged() override;

private:
    /// Gives a command link's widget the colours of the control.
    void ApplyColors(QCommandLinkButton& link) const;
    void UpdateLinkColors();

    TButtonStyle FStyle = TButtonStyle::bsPushButton;
    QString FCommandLinkHint;
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

} // namespace Platform
