#pragma once

#include "Vantrel.PopupMenu.h"

#include <QImage>

namespace Vantrel {

/// The gallery's sample popup menu: a default item with an icon and a shortcut, a plain item, a
/// check item, a separator, a radio group, a submenu and a disabled item. A right click on the
/// gallery's interactive tile opens it.
class TGalleryPopup : public FXPopupMenu {
public:
    explicit TGalleryPopup(Platform::TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TGalleryPopup"); }

    /// Opens the menu at At with its second item highlighted and draws its window into a picture.
    QImage Render(Platform::TPoint At);
};

} // namespace Vantrel
