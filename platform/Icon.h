#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace Platform {

/// An icon as PNG data: desktop entries and notifications take PNG files, and holding the
/// data needs no display.
class TIcon {
public:
    explicit TIcon(QByteArray pngData) : FPngData(std::move(pngData)) {}

    const QByteArray& PngData() const { return FPngData; }
    /// Writes the icon as a PNG file; raises the file error when it cannot.
    void SaveToFile(const QString& path) const;

private:
    QByteArray FPngData;
};

/// The icon of a file: a PNG picture is its own icon; any other file shows the icon-theme icon
/// of its content type (an executable the executable icon). Nothing when the file does not
/// exist or no such icon is installed.
std::unique_ptr<TIcon> LoadFileIcon(const QString& path);

} // namespace Platform
