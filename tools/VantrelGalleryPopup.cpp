/*
 * Builds a sample popup menu and can draw the opened menu into a picture. The constructor adds the
 * items in display order through AddItem. Render then opens the menu, lets its animation finish,
 * sends one key press, takes the picture and closes the menu again.
 */
#include "VantrelGalleryPopup.h"

#include "Form.h"
#include "Keys.h"
#include "Render.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace Vantrel {

namespace {

/// Long enough for the opening animation's few milliseconds, short enough never to hang.
constexpr int AnimationWaitMs = 2000;

// Parent may be the menu or one of its items; adding to an item, as is done for "Recent", gives
// that item a submenu.
FXPopupItem* AddItem(FXPopupContainer& Parent, const QString& Text)
{
    FXPopupItem* item = Parent.Items().AddNew();
    item->SetText(Text);
    return item;
}

} // namespace

TGalleryPopup::TGalleryPopup(Platform::TComponent* AOwner) : FXPopupMenu(AOwner)
{
    FXPopupItem* open = AddItem(*this, QStringLiteral("Open"));
    open->SetIsDefault(true);
    open->SetShortCut(QStringLiteral("Ctrl+O"));
    open->Image().SetSelectSegoe(QStringLiteral("\uE8E5"));
    open->Image().SetEnabled(true);
    AddItem(*this, QStringLiteral("Copy"))->SetShortCut(QStringLiteral("Ctrl+C"));
    FXPopupItem* hidden = AddItem(*this, QStringLiteral("Show hidden items"));
    hidden->SetAutoCheck(true);
    hidden->SetChecked(true);
    AddItem(*this, FXPopupContainer::Separator);
    for (const QString& text : {QStringLiteral("Small icons"), QStringLiteral("Large icons")}) {
        FXPopupItem* radio = AddItem(*this, text);
        radio->SetRadioItem(true);
        radio->SetAutoCheck(true);
    }
    // Checks the item added last, here "Large icons", so this has to run before "Recent" is
    // appended.
    GetMenuItem(GetMenuItemCount() - 1)->SetChecked(true);
    FXPopupItem* recent = AddItem(*this, QStringLiteral("Recent"));
    AddItem(*recent, QStringLiteral("Chat with Ann"));
    AddItem(*recent, QStringLiteral("Chat with Ben"));
    AddItem(*this, QStringLiteral("Remove"))->SetEnabled(false);
}

QImage TGalleryPopup::Render(Platform::TPoint At)
{
    PopupAtPoint(At);
    QElapsedTimer waited;
    waited.start();
    // The animation needs a running event loop to advance; each pass serves events for up to 5 ms,
    // and the time limit ends the wait even if the animation never does.
    while (Animating() && waited.elapsed() < AnimationWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::uint16_t down = Platform::VK_DOWN;
    Form()->KeyDown(down, {});
    QCoreApplication::processEvents();
    // The loop below reads each scan line as an array of QRgb, which needs this 32-bit format.
    QImage picture = Platform::RenderControl(*Form()).convertToFormat(QImage::Format_ARGB32);
    CloseMenu(false);
    // The corners the window cuts out on screen are see-through in the picture too.
    const QRgb key = QColor(0x83, 0x00, 0xFF).rgb();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return picture;
}

} // namespace Vantrel
