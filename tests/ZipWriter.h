#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// Writes a zip archive at path holding the given entries (name -> content), for tests.
inline void WriteZip(const QString& path, const std::map<std::string, QByteArray>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [entry, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        EXPECT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << entry;
    }
    EXPECT_EQ(zip_close(archive), 0);
}

/// An entry of an archive that states its own unpacked size, true or not.
struct TStatedEntry {
    std::string Name;
    QByteArray Data;
    std::uint64_t StatedSize;
};

/// Writes a zip archive at path whose entries are stored uncompressed in the given order and whose
/// directory states each entry's StatedSize as its unpacked size (in the 64-bit form, so sizes of
/// terabytes fit): an archive that lies about its sizes without holding gigabytes.
inline void WriteZipStating(const QString& path, const std::vector<TStatedEntry>& entries)
{
    QByteArray zip;
    const auto put = [&zip](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            zip.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    constexpr std::uint32_t Zip64Marker = 0xFFFFFFFF;
    constexpr int Zip64Version = 45, Utf8Names = 0x0800, FirstDosDate = 0x0021;
    // The header fields shared by the local and the central header, from "version needed" on.
    const auto common = [&](const TStatedEntry& entry) {
        put(Zip64Version, 2);
        put(Utf8Names, 2);
        put(0, 2); // stored
        put(0, 2);
        put(FirstDosDate, 2);
        put(crc32(0, reinterpret_cast<const Bytef*>(entry.Data.constData()), static_cast<uInt>(entry.Data.size())), 4);
        put(Zip64Marker, 4);
        put(Zip64Marker, 4);
        put(entry.Name.size(), 2);
        put(20, 2); // the 64-bit sizes
    };
    const auto sizes = [&](const TStatedEntry& entry) {
        put(1, 2);
        put(16, 2);
        put(entry.StatedSize, 8);
        put(static_cast<std::uint64_t>(entry.Data.size()), 8);
    };
    std::vector<std::uint64_t> offsets;
    for (const TStatedEntry& entry : entries) {
        offsets.push_back(static_cast<std::uint64_t>(zip.size()));
        put(0x04034b50, 4);
        common(entry);
        zip.append(entry.Name.data(), static_cast<qsizetype>(entry.Name.size()));
        sizes(entry);
        zip.append(entry.Data);
    }
    const auto directory = static_cast<std::uint64_t>(zip.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        put(0x02014b50, 4);
        put(Zip64Version | (3 << 8), 2); // made on Unix: a regular file of mode 0644
        common(entries[i]);
        put(0, 2); // comment
        put(0, 2); // disk
        put(0, 2); // internal attributes
        put(std::uint64_t{0100644} << 16, 4);
        put(offsets[i], 4);
        zip.append(entries[i].Name.data(), static_cast<qsizetype>(entries[i].Name.size()));
        sizes(entries[i]);
    }
    const auto directorySize = static_cast<std::uint64_t>(zip.size()) - directory;
    put(0x06054b50, 4);
    put(0, 2);
    put(0, 2);
    put(entries.size(), 2);
    put(entries.size(), 2);
    put(directorySize, 4);
    put(directory, 4);
    put(0, 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(zip), zip.size());
}
