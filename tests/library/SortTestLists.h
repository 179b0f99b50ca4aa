#pragma once

// Lists for testing the sorts of both list helper units against std::sort.

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <tuple>
#include <vector>

// Readable failure output for strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace SortTestLists {

/// A record with its own equality and order, as callers sort them.
struct TRecord {
    std::int32_t Key = 0;
    QString Name;

    bool operator==(const TRecord&) const = default;
    bool operator<(const TRecord& other) const { return std::tie(Key, Name) < std::tie(other.Key, other.Name); }
    friend void PrintTo(const TRecord& record, std::ostream* out)
    {
        *out << '{' << record.Key << ", " << record.Name.toStdString() << '}';
    }
};

template <class T>
std::vector<T> Sorted(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

/// A random value; a larger spread gives more distinct values.
template <class T>
T RandomValue(std::mt19937& random, std::int32_t spread);

template <>
inline std::int32_t RandomValue<std::int32_t>(std::mt19937& random, std::int32_t spread)
{
    return std::uniform_int_distribution<std::int32_t>(-spread, spread)(random);
}

/// Up to three pieces of upper- and lower-case letters, an accented letter, U+FFFD and an
/// emoji (two code units that sort before U+FFFD).
template <>
inline QString RandomValue<QString>(std::mt19937& random, std::int32_t spread)
{
    static const std::array<QString, 7> pieces { "a", "b", "A", "B", QString::fromUtf8("\u00E9"),
                                                 QString::fromUtf8("\uFFFD"), QString::fromUtf8("\U0001F600") };
    const auto lastPiece = std::min<std::int32_t>(spread, static_cast<std::int32_t>(pieces.size()) - 1);
    QString text;
    for (std::int32_t n = std::uniform_int_distribution<std::int32_t>(0, 3)(random); n > 0; --n)
        text += pieces[static_cast<std::size_t>(std::uniform_int_distribution<std::int32_t>(0, lastPiece)(random))];
    return text;
}

template <>
inline TRecord RandomValue<TRecord>(std::mt19937& random, std::int32_t spread)
{
    return { RandomValue<std::int32_t>(random, spread), RandomValue<QString>(random, 2) };
}

/// Lists to sort: random ones of many lengths with few and with many distinct values, each
/// also sorted, reversed and with one value throughout.
template <class T>
std::vector<std::vector<T>> SortInputs()
{
    std::mt19937 random(1215);
    std::vector<std::vector<T>> inputs;
    for (const std::int32_t length : { 0, 1, 2, 3, 4, 7, 16, 100, 1000 }) {
        for (const std::int32_t spread : { 1, 3, 1'000'000 }) {
            for (int round = 0; round < 4; ++round) {
                std::vector<T> values;
                for (std::int32_t n = 0; n < length; ++n)
                    values.push_back(RandomValue<T>(random, spread));
                const std::vector<T> ascending = Sorted(values);
                inputs.push_back(values);
                inputs.push_back(ascending);
                inputs.emplace_back(ascending.rbegin(), ascending.rend());
                inputs.emplace_back(values.size(), values.empty() ? T {} : values.front());
            }
        }
    }
    return inputs;
}

/// Small random lists with many repeated values, for callbacks that are no order.
inline std::vector<std::int32_t> RandomSmallInts(std::mt19937& random, std::int32_t length)
{
    std::vector<std::int32_t> values(static_cast<std::size_t>(length));
    for (std::int32_t& value : values)
        value = std::uniform_int_distribution<std::int32_t>(0, 5)(random);
    return values;
}

} // namespace SortTestLists
