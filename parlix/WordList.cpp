#include "WordList.h"

#include "Text.h"

#include <algorithm>
#include <cstring>

namespace Parlix {

namespace {

constexpr std::size_t InitialSlots = 1024;

std::uint64_t HashOf(std::string_view word)
{
    // Eight bytes at a time, each chunk mixed in by a multiplication: words are short, no seed
    // is needed (the index is never exposed).
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;
    std::uint64_t hash = word.size();
    for (std::size_t at = 0; at < word.size(); at += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, word.data() + at, std::min<std::size_t>(8, word.size() - at));
        hash = (hash ^ chunk) * Multiplier;
        hash ^= hash >> 32;
    }
    return hash ^ (hash >> 29);
}

} // namespace

bool TWordList::IsCounted(std::string_view word)
{
    // UTF-8 never takes fewer bytes than UTF-16 takes code units.
    return static_cast<qsizetype>(word.size()) >= CountedLength
        && Platform::Utf16Length(QByteArrayView(word.data(), static_cast<qsizetype>(word.size()))) >= CountedLength;
}

void TWordList::AddLowerCased(std::string_view word)
{
    Reserve();
    const std::uint64_t hash = HashOf(word);
    TSlot& slot = SlotOf(word, hash);
    if (slot.Entry == 0)
        Fill(slot, word, hash, 1);
    else if (FCounted[slot.Entry - 1])
        ++FCounts[slot.Entry - 1];
}

void TWordList::Append(const TWordList& next)
{
    for (std::size_t index = 0; index < next.Size(); ++index) {
        Reserve();
        const std::string_view word = next.Bytes(index);
        const std::uint64_t hash = next.FHashes[index];
        TSlot& slot = SlotOf(word, hash);
        if (slot.Entry == 0)
            Fill(slot, word, hash, next.FCounts[index]);
        else if (FCounted[slot.Entry - 1])
            FCounts[slot.Entry - 1] += next.FCounts[index];
    }
}

QString TWordList::Word(std::size_t index) const
{
    const std::string_view word = Bytes(index);
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

std::vector<QString> TWordList::Words() const
{
    std::vector<QString> words;
    words.reserve(Size());
    for (std::size_t index = 0; index < Size(); ++index)
        words.push_back(Word(index));
    return words;
}

std::uint64_t TWordList::PrefixOf(std::string_view word)
{
    std::uint64_t prefix = 0;
    std::memcpy(&prefix, word.data(), std::min(word.size(), PrefixSize));
    return prefix;
}

TWordList::TSlot& TWordList::SlotOf(std::string_view word, std::uint64_t hash)
{
    const std::size_t mask = FSlots.size() - 1;
    const std::uint64_t prefix = PrefixOf(word);
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        TSlot& slot = FSlots[index];
        if (slot.Entry == 0)
            return slot;
        if (slot.Prefix == prefix && slot.Size == word.size()
            && (word.size() <= PrefixSize || Bytes(slot.Entry - 1) == word))
            return slot;
    }
}

void TWordList::Fill(TSlot& slot, std::string_view word, std::uint64_t hash, std::int64_t count)
{
    slot = {static_cast<std::uint32_t>(Size() + 1), static_cast<std::uint32_t>(word.size()), PrefixOf(word)};
    FBytes.append(word);
    FStarts.push_back(FBytes.size());
    FCounts.push_back(count);
    FCounted.push_back(IsCounted(word));
    FHashes.push_back(hash);
}

void TWordList::Grow()
{
    const std::size_t size = FSlots.empty() ? InitialSlots : FSlots.size() * 2;
    FSlots.assign(size, TSlot{});
    const std::size_t mask = size - 1;
    for (std::size_t index = 0; index < Size(); ++index) {
        std::size_t slot = FHashes[index] & mask;
        while (FSlots[slot].Entry != 0)
            slot = (slot + 1) & mask;
        const std::string_view word = Bytes(index);
        FSlots[slot] = {static_cast<std::uint32_t>(index + 1), static_cast<std::uint32_t>(word.size()), PrefixOf(word)};
    }
}

void AddWord(QStringView word, TWordList& Words)
{
    const QByteArray lower = Platform::LowerCase(word).toUtf8();
    Words.AddLowerCased(std::string_view(lower.constData(), static_cast<std::size_t>(lower.size())));
}

} // namespace Parlix
