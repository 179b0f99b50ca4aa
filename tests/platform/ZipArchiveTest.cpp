#include "ZipArchive.h"

#include "Exception.h"
#include "../ZipWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

namespace Platform {
namespace {

struct Entry {
    std::string Name;
    QByteArray Content;
    bool Link = false;
};

class ZipArchiveTest : public ::testing::Test {
protected:
    QString MakeZip(const std::vector<Entry>& entries)
    {
        const QString path = Outside(QStringLiteral("archive.zip"));
        QFile::remove(path);
        int error = 0;
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(archive, nullptr);
        for (const Entry& entry : entries) {
            zip_int64_t index = 0;
            if (entry.Name.ends_with('/')) {
                index = zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8);
            } else {
                zip_source_t* source = zip_source_buffer(archive, entry.Content.constData(),
                                                         static_cast<zip_uint64_t>(entry.Content.size()), 0);
                index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
            }
            EXPECT_GE(index, 0) << entry.Name;
            if (entry.Link)
                zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
        EXPECT_EQ(zip_close(archive), 0);
        return path;
    }

    QString Target() const { return FSandbox.filePath(QStringLiteral("out")); }
    QString Outside(const QString& name) const { return FSandbox.filePath(name); }

    /// Every file below the target folder, relative to it.
    QStringList TargetFiles() const
    {
        QStringList files;
        for (QDirIterator it(Target(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            files << QDir(Target()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    QTemporaryDir FSandbox;
};

TEST_F(ZipArchiveTest, ListsEntriesAndExtractsOnlyTheOneAskedFor)
{
    TZipArchive archive(MakeZip({{"chat.txt", "hello"}, {"media/", {}}, {"media/a/IMG.jpg", "jpeg"}, {"./b.txt", "b"}}));
    struct Expected {
        const char* name;
        const char* path;
        std::uint64_t size;
        bool folder;
    } const expected[] = {
        {"chat.txt", "chat.txt", 5, false},
        {"media/", "media/", 0, true},
        {"media/a/IMG.jpg", "media/a/IMG.jpg", 4, false},
        {"./b.txt", "b.txt", 1, false},
    };
    ASSERT_EQ(archive.Entries().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TZipEntry& entry = archive.Entries()[i];
        EXPECT_EQ(entry.Name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(entry.Path, QString::fromUtf8(expected[i].path)) << expected[i].name;
        EXPECT_EQ(entry.Size, expected[i].size) << expected[i].name;
        EXPECT_EQ(entry.Folder, expected[i].folder) << expected[i].name;
    }

    const QString written = archive.ExtractEntry(2, Target() + QStringLiteral("/deep/er"));
    EXPECT_EQ(written, Target() + QStringLiteral("/deep/er/media/a/IMG.jpg"));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("jpeg"));
    EXPECT_EQ(TargetFiles(), QStringList{QStringLiteral("deep/er/media/a/IMG.jpg")});
}

TEST_F(ZipArchiveTest, RefusesEntriesThatWouldLeaveTheFolder)
{
    struct Case {
        Entry entry;
        const char* escapee; // a file the entry must not create
    } const cases[] = {
        {{"../escape.txt", "x"}, "escape.txt"},
        {{"a/../../escape.txt", "x"}, "escape.txt"},
        {{"/tmp/absolute-escape.txt", "x"}, nullptr},
        {{"link", "../", true}, nullptr},
    };
    for (const Case& c : cases) {
        TZipArchive archive(MakeZip({{"first.txt", "ok"}, c.entry}));
        EXPECT_EQ(archive.Entries()[1].Path, QString()) << c.entry.Name;
        try {
            archive.ExtractEntry(1, Target());
            ADD_FAILURE() << c.entry.Name << " was extracted";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromStdString(c.entry.Name))) << error.Message().toStdString();
        }
        if (c.escapee) {
            EXPECT_FALSE(QFile::exists(Outside(QString::fromLatin1(c.escapee))));
        }
        EXPECT_FALSE(QFileInfo(Target() + QStringLiteral("/link")).isSymLink());
        // The refused entry spoils nothing else of the archive.
        archive.ExtractEntry(0, Target());
        EXPECT_TRUE(QFile::exists(Target() + QStringLiteral("/first.txt")));
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/absolute-escape.txt")));
}

TEST_F(ZipArchiveTest, StatedSizesAreCheckedAndNotTrusted)
{
    const QByteArray data(1000, 'x');
    struct Case {
        const char* what;
        std::uint64_t statedSize;
        const char* error; // empty: extracted whole
    } const cases[] = {
        {"the stated size is the data's", 1000, ""},
        {"the stated size is above any disk's free space", std::uint64_t{1} << 50,
         "The archive entry \"chat.txt\" needs "},
        {"the data exceeds the stated size", 10,
         "The archive entry \"chat.txt\" holds more data than the 10 bytes the archive states; the archive is damaged and the "
         "entry was not extracted."},
    };
    for (const Case& c : cases) {
        QDir(Target()).removeRecursively();
        const QString path = Outside(QStringLiteral("stating.zip"));
        WriteZipStating(path, {{"chat.txt", data, c.statedSize}});
        TZipArchive archive(path);
        EXPECT_EQ(archive.Entries()[0].Size, c.statedSize) << c.what;
        const QString error = QString::fromUtf8(c.error);
        try {
            archive.ExtractEntry(0, Target());
            EXPECT_TRUE(error.isEmpty()) << c.what << " was extracted";
            EXPECT_EQ(TargetFiles(), QStringList{QStringLiteral("chat.txt")}) << c.what;
        } catch (const Exception& raised) {
            EXPECT_TRUE(!error.isEmpty() && raised.Message().startsWith(error)) << c.what << ": " << raised.Message().toStdString();
            EXPECT_EQ(TargetFiles(), QStringList()) << c.what << ": nothing of the entry stays";
        }
    }
}

TEST_F(ZipArchiveTest, ReportsMissingAndDamagedArchives)
{
    try {
        TZipArchive missing(Outside(QStringLiteral("missing.zip")));
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("ZIP file does not exist."));
    }
    const QString damaged = Outside(QStringLiteral("damaged.zip"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 this is not a zip archive");
    file.close();
    try {
        TZipArchive archive(damaged);
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_FALSE(error.Message().isEmpty()); // the zip reader's own text
    }
}

} // namespace
} // namespace Platform
