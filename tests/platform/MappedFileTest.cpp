/*
 * A file is written, mapped and compared byte for byte, before and after Release, then an empty
 * file, a missing one and a folder are tried.
 */
#include "MappedFile.h"

#include "Exception.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace Platform {
namespace {

TEST(MappedFile, MapsWholeFilesAndReadsReleasedPagesAgain)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.txt"));
    QByteArray content;
    for (int i = 0; i < 100'000; ++i)
        content += QByteArray::number(i) + '\n';
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    TMappedFile mapped(path);
    EXPECT_EQ(mapped.Bytes(), content);
    mapped.Release(0, content.size() / 2);
    // The range starts before the file and ends behind it: Release must cope with both, and
    // released bytes must read the same afterwards.
    mapped.Release(-5, content.size() * 2);
    EXPECT_EQ(mapped.Bytes(), content);

    const QString empty = folder.filePath(QStringLiteral("empty.txt"));
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_TRUE(TMappedFile(empty).Bytes().isEmpty());
    EXPECT_THROW(TMappedFile(folder.filePath(QStringLiteral("missing.txt"))), Exception);
    EXPECT_THROW(TMappedFile(folder.path()), Exception);
}

} // namespace
} // namespace Platform
