#pragma once

#include "Form.h"
#include "WinControl.h"

namespace Platform {

enum class TButtonStyle : std::uint8_t { bsPushButton, bsCommandLink };

/// A push button, or a command link (a caption with a note below it) in the bsCommandLink style.
/// Clicking it sets its form's ModalResult to its own (when not mrNone), then fires OnClick.
/// Enter clicks the Default button and Escape the Cancel button of the window when the focused
/// control does not use the key itself.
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

private:
    TButtonStyle FStyle = TButtonStyle::bsPushButton;
    QString FCommandLinkHint;
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

} // namespace Platform
