/*
 * Fills a message dialog with sample texts and can draw it instead of showing it: Render sets
 * FRendering and calls Execute, and the ShowForm override then leaves a picture of the window in
 * FPicture.
 */
#include "VantrelGalleryDialog.h"

#include "Application.h"
#include "Render.h"

namespace Vantrel {

TGalleryDialog::TGalleryDialog()
{
    SetTitlebarText(QStringLiteral("Vantrel dialog"));
    SetTitle(QStringLiteral("Remove the selected items?"));
    SetText(QStringLiteral("The items and everything stored with them will be removed from this computer. "
                           "This cannot be undone."));
    SetButtons({Platform::TMsgDlgBtn::mbYes, Platform::TMsgDlgBtn::mbNo, Platform::TMsgDlgBtn::mbCancel});
}

QImage TGalleryDialog::Render()
{
    FRendering = true;
    FPicture = QImage();
    try {
        Execute();
    } catch (...) {
        // Without this reset, a failed drawing would make a later plain Execute draw the window
        // instead of showing it.
        FRendering = false;
        throw;
    }
    FRendering = false;
    return FPicture;
}

Platform::TModalResult TGalleryDialog::ShowForm()
{
    if (!FRendering)
        return FXModalDialog::ShowForm();
    // Shown once, so that the window's title bar takes the theme's colours as it would on screen.
    Form()->Show();
    Platform::Application->ProcessMessages();
    FPicture = Platform::RenderControl(*Form());
    Form()->Hide();
    // No button was pressed while drawing, and Render ignores the result.
    return Platform::mrNone;
}

} // namespace Vantrel
