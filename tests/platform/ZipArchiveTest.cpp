#include "ZipArchive.h"

#include "Exception.h"

#include <gtest/gtest.h>

#include <QDir>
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
        const QString path = FSandbox.filePath(QStringLiteral("archive.zip"));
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

    QTemporaryDir FSandbox;
};

TEST_F(ZipArchiveTest, ExtractsEntriesWithTheirFolders)
{
    const QString archive = MakeZip({{"chat.txt", "hello"}, {"media/", {}}, {"media/a/IMG.jpg", "jpeg"}});
    EXPECT_EQ(ListZipEntries(archive), (QStringList{u"chat.txt"_qs, u"media/"_qs, u"media/a/IMG.jpg"_qs}));
    ExtractZipArchive(archive, Target() + QStringLiteral("/deep/er"));
    QFile file(Target() + QStringLiteral("/deep/er/media/a/IMG.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("jpeg"));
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
        const QString archive = MakeZip({{"first.txt", "ok"}, c.entry});
        try {
            ExtractZipArchive(archive, Target());
            ADD_FAILURE() << c.entry.Name << " was extracted";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromStdString(c.entry.Name))) << error.Message().toStdString();
        }
        if (c.escapee) {
            EXPECT_FALSE(QFile::exists(Outside(QString::fromLatin1(c.escapee))));
        }
        EXPECT_FALSE(QFileInfo(Target() + QStringLiteral("/link")).isSymLink());
        EXPECT_TRUE(QFile::exists(Target() + QStringLiteral("/first.txt"))); // what came before stays
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/absolute-escape.txt")));
}

TEST_F(ZipArchiveTest, ReportsMissingAndDamagedArchives)
{
    try {
        ExtractZipArchive(Outside(QStringLiteral("missing.zip")), Target());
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
        ExtractZipArchive(damaged, Target());
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_FALSE(error.Message().isEmpty()); // the zip reader's own text
    }
    EXPECT_THROW(ListZipEntries(damaged), Exception);
}

} // namespace
} // namespace Platform
