/*
 * Finds the picture file of the desktop's wallpaper. The first query creates a listener that
 * subscribes to changes and requests the light and dark settings. Answers and signals both end in
 * Store, which keeps them as local paths, and later queries just read those two strings.
 */
#include "DesktopWallpaper.h"

#include "DesktopPortal.h"

#include <QCoreApplication>
#include <QDBusVariant>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace Platform {

namespace {

using namespace DesktopPortal;
const QString BackgroundNamespace = QStringLiteral("org.gnome.desktop.background");
const QString LightPictureKey = QStringLiteral("picture-uri");
const QString DarkPictureKey = QStringLiteral("picture-uri-dark");

} // namespace

/// Holds the portal's wallpaper settings and follows their changes; lives with the application.
class TWallpaperListener : public QObject {
    Q_OBJECT

public:
    explicit TWallpaperListener(QObject* parent) : QObject(parent), FBus(SessionBusIfRunning())
    {
        if (!FBus.isConnected())
            return;
        // Connected before the first reads, so that no change slips in between.
        FBus.connect(Service, Path, SettingsInterface, SettingChangedSignal, this,
                     SLOT(SettingChanged(QString, QString, QDBusVariant)));
        for (const QString& key : {LightPictureKey, DarkPictureKey})
            Read(key);
    }

    QString Light;
    QString Dark;

private slots:
    void SettingChanged(const QString& Namespace, const QString& Key, const QDBusVariant& Value)
    {
        if (Namespace == BackgroundNamespace)
            Store(Key, Value.variant());
    }

private:
    void Read(const QString& key)
    {
        ReadSetting(FBus, BackgroundNamespace, key, this, [this, key](const QVariant& value) { Store(key, value); });
    }

    // A setting that names no local file clears the stored path, so an outdated picture is not
    // reported. Other keys are ignored.
    void Store(const QString& key, const QVariant& value)
    {
        const QString file = WallpaperFileFromSetting(Unwrapped(value).toString());
        if (key == LightPictureKey)
            Light = file;
        else if (key == DarkPictureKey)
            Dark = file;
    }

    QDBusConnection FBus;
};

QString WallpaperFileFromSetting(const QString& Setting)
{
    const QString setting = Setting.trimmed();
    if (QDir::isAbsolutePath(setting))
        return QDir::cleanPath(setting);
    const QUrl url(setting, QUrl::StrictMode);
    return url.isValid() && url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

QString DesktopWallpaperFile(bool Dark)
{
    // The application owns the listener and deletes it. QPointer then turns null, so a later call
    // does not touch a dead object.
    static QPointer<TWallpaperListener> listener;
    if (!listener) {
        if (!QCoreApplication::instance())
            return {};
        listener = new TWallpaperListener(QCoreApplication::instance());
    }
    // Without a dark picture the light one serves both variants.
    return Dark && !listener->Dark.isEmpty() ? listener->Dark : listener->Light;
}

} // namespace Platform

#include "DesktopWallpaper.moc"
