#include "DesktopWallpaper.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(DesktopWallpaper, OnlyALocalFileSettingNamesAWallpaperFile)
{
    struct Case {
        const char* Setting;
        const char* Expected;
    };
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
