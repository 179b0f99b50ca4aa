/*
 * Checks where the desktop's wallpaper file is found. One test turns setting texts into paths with
 * WallpaperFileFromSetting. The other starts a fake settings portal on a private session bus and
 * watches DesktopWallpaperFile pick up the first pictures and a later change.
 */
#include "DesktopWallpaper.h"

#include "PrivateSessionBus.h"

#include <QDBusVariant>
#include <QObject>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

const QString Background = QStringLiteral("org.gnome.desktop.background");

/// A stand-in for the desktop's settings portal that publishes the background pictures.
class TWallpaperPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // File addresses as the desktop would publish them. An empty Dark means that there is no
    // separate picture for dark mode.
    QString Light;
    QString Dark;

public slots:
    // Any key of the background namespace other than the dark picture gets the light one, and
    // other namespaces get an empty text.
    QDBusVariant Read(const QString& Namespace, const QString& Key)
    {
        if (Namespace != Background)
            return QDBusVariant(QString());
        return QDBusVariant(Key == QStringLiteral("picture-uri-dark") ? Dark : Light);
    }

signals:
    void SettingChanged(const QString& Namespace, const QString& Key, const QDBusVariant& Value);
};

} // namespace

TEST(DesktopWallpaper, OnlyALocalFileSettingNamesAWallpaperFile)
{
    struct Case {
        const char* Setting;
        const char* Expected;
    };
    // Surrounding spaces are dropped, %20 is decoded and ".." is resolved. Web addresses, relative
    // names and an empty setting give an empty path.
    const Case cases[] = {
        {"file:///usr/share/backgrounds/blue.jpg", "/usr/share/backgrounds/blue.jpg"},
        // Percent-encoded names, as the desktop stores them.
        {"file:///home/ann/My%20Pictures/sea.png", "/home/ann/My Pictures/sea.png"},
        {"/home/ann/sea.png", "/home/ann/sea.png"},
        {"  file:///home/ann/../ann/sea.png ", "/home/ann/sea.png"},
        {"https://example.org/sea.png", ""},
        {"sea.png", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallpaperFileFromSetting(QString::fromUtf8(c.Setting)), QString::fromUtf8(c.Expected)) << c.Setting;
}

TEST(DesktopWallpaper, FollowsTheBackgroundPicturesThePortalPublishes)
{
    TPrivateSessionBus::PrepareApplication();
    if (!TPrivateSessionBus::Available())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // Declared before the bus, so it outlives it, and filled before Start, so the first read finds
    // the day picture.
    TWallpaperPortal portal;
    portal.Light = QStringLiteral("file:///pictures/day.jpg");
    TPrivateSessionBus bus;
    const QString failure = bus.Start(portal);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // DesktopWallpaperFile takes no address, so the private bus has to be in the environment
    // before the first call below.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address.toUtf8());

    const QString day = QStringLiteral("/pictures/day.jpg");
    const QString night = QStringLiteral("/pictures/night.jpg");
    // The portal's answer can arrive after the first call, so the question is repeated until the
    // path is there.
    ASSERT_TRUE(WaitUntil([&] { return DesktopWallpaperFile(false) == day; }));
    EXPECT_EQ(DesktopWallpaperFile(true), day) << "without a dark picture the light one serves";

    const auto announce = [&](const QString& nameSpace, const char* key, const QString& value) {
        emit portal.SettingChanged(nameSpace, QString::fromLatin1(key), QDBusVariant(value));
    };
    // Sent ahead of the night picture on purpose: once that one has arrived, the lock screen's
    // picture has been delivered too, and the last check shows that it was ignored.
    announce(QStringLiteral("org.gnome.desktop.screensaver"), "picture-uri", QStringLiteral("file:///pictures/lock.jpg"));
    announce(Background, "picture-uri-dark", QStringLiteral("file:///pictures/night.jpg"));
    ASSERT_TRUE(WaitUntil([&] { return DesktopWallpaperFile(true) == night; }));
    EXPECT_EQ(DesktopWallpaperFile(false), day) << "another namespace's picture is not the wallpaper";
}

#include "DesktopWallpaperTest.moc"
