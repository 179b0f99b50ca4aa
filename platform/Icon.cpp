/*
 * Finds a PNG icon for a file and writes icons out. LoadFileIcon reads a PNG picture directly; for
 * other files it turns the content type into icon names and searches the icon folders, then the
 * pixmaps folders, for a PNG of that name. The icon holds the bytes as read, without decoding
 * them, and a null pointer stands for no icon.
 */
#include "Icon.h"

#include "Environment.h"
#include "Exception.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

QString PreferredThemeIcon(QStringList candidates)
{
    // Launchers and lists show icons at about 48 pixels; any size does otherwise.
    candidates.sort();
    // Sorting has made the choice independent of the order in which the folder was walked. It goes
    // by text, not by size: without a 48x48 file, 128x128 comes before 16x16.
    const auto preferred = std::find_if(candidates.begin(), candidates.end(),
                                        [](const QString& path) { return path.contains(QLatin1String("/48x48/")); });
    return preferred != candidates.end() ? *preferred : candidates.value(0);
}

QString FindThemeIcon(const QString& name)
{
    std::vector<QString> iconFolders{HomeFolder() + QLatin1String("/.icons"), DataHomeFolder() + QLatin1String("/icons")};
    for (const QString& folder : SystemDataFolders())
        iconFolders.push_back(folder + QLatin1String("/icons"));
    const QString fileName = name + QLatin1String(".png");
    // The first folder with a match decides, so a user's icon wins over a system one even when
    // only the system has it at 48x48.
    for (const QString& folder : iconFolders) {
        QStringList candidates;
        QDirIterator it(folder, {fileName}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            candidates.append(it.next());
        if (!candidates.isEmpty())
            return PreferredThemeIcon(candidates);
    }
    for (const QString& folder : SystemDataFolders()) {
        const QString pixmap = folder + QLatin1String("/pixmaps/") + fileName;
        if (QFileInfo::exists(pixmap))
            return pixmap;
    }
    return {};
}

std::unique_ptr<TIcon> ReadPngFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return std::make_unique<TIcon>(file.readAll());
}

} // namespace

void TIcon::SaveToFile(const QString& path) const
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that replaces the target in commit, so a failure in any
    // of the three steps leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(FPngData) != FPngData.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

std::unique_ptr<TIcon> LoadFileIcon(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    if (type.inherits(QStringLiteral("image/png")))
        return ReadPngFile(path);
    // The specific name goes first: a plain text file asks for text-plain, then for
    // text-x-generic.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        const QString themeIcon = FindThemeIcon(name);
        if (!themeIcon.isEmpty())
            return ReadPngFile(themeIcon);
    }
    return nullptr;
}

} // namespace Platform
