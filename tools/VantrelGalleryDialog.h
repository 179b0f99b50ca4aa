#pragma once

#include "Vantrel.Dialogs.h"

#include <QImage>

namespace Vantrel {

/// The gallery's sample message dialog: a title, a text and the buttons Yes, No and Cancel.
class TGalleryDialog : public FXModalDialog {
public:
    TGalleryDialog();

    /// Draws the dialog's window into a picture instead of showing it.
    QImage Render();

protected:
    Platform::TModalResult ShowForm() override;

private:
    bool FRendering = false;
    QImage FPicture;
};

} // namespace Vantrel
