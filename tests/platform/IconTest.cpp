/*
 * Checks where a file's icon comes from: a PNG is its own icon, another file gets the picture that
 * the icon theme has for its type, and otherwise there is none. The tests put small files into a
 * sandbox and compare the icon's bytes with what they wrote.
 */
#include "Icon.h"

#include "Exception.h"

#include "../LinuxSandbox.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The eight-byte signature that makes a file a PNG picture.
const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

// Just the signature and a tag, not a picture that could be drawn. That is enough because the
// icon's bytes are compared and never decoded, and the tag tells which file they came from.
QByteArray FakePng(const char* tag)
{
    return PngSignature + tag;
}

} // namespace

TEST(LoadFileIcon, APngPictureIsItsOwnIcon)
{
    const TLinuxSandbox sandbox;
    const QString picture = sandbox.Path(QStringLiteral("logo.png"));
    WriteTestFile(picture, FakePng("logo"));

    const std::unique_ptr<TIcon> icon = LoadFileIcon(picture);

    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->PngData(), FakePng("logo"));
}

TEST(LoadFileIcon, OtherFilesShowTheThemeIconOfTheirType)
{
    const TLinuxSandbox sandbox;
    // The theme lies in the sandbox's system data folder. The type text/plain is looked up as
    // text-plain, and with both sizes present the 48 pixel picture is taken.
    const QString icons = sandbox.SystemData() + QStringLiteral("/icons/hicolor/");
    WriteTestFile(icons + QStringLiteral("16x16/mimetypes/text-plain.png"), FakePng("small"));
    WriteTestFile(icons + QStringLiteral("48x48/mimetypes/text-plain.png"), FakePng("48"));
    const QString text = sandbox.Path(QStringLiteral("notes.txt"));
    WriteTestFile(text, "plain words");

    const std::unique_ptr<TIcon> icon = LoadFileIcon(text);

    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->PngData(), FakePng("48"));
}

TEST(LoadFileIcon, NothingForAMissingFileOrAMissingIcon)
{
    const TLinuxSandbox sandbox;
    // No icon is a null pointer, not an exception, and the .png ending does not help when the file
    // is missing.
    EXPECT_FALSE(LoadFileIcon(sandbox.Path(QStringLiteral("missing.png"))));
    const QString text = sandbox.Path(QStringLiteral("notes.txt"));
    WriteTestFile(text, "no theme holds an icon for this");
    EXPECT_FALSE(LoadFileIcon(text));
}

TEST(TIcon, SavesItsDataAndRaisesWhenItCannot)
{
    const TLinuxSandbox sandbox;
    const TIcon icon(FakePng("saved"));
    const QString path = sandbox.Path(QStringLiteral("icon.png"));

    icon.SaveToFile(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), FakePng("saved"));

    // Saving returns nothing, so a folder that does not exist is reported by an exception.
    EXPECT_THROW(icon.SaveToFile(sandbox.Path(QStringLiteral("missing/icon.png"))), Exception);
}
