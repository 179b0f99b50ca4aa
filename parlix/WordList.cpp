#include "WordList.h"

#include "Text.h"

#include <algorithm>

namespace Parlix {

namespace {

constexpr std::size_t InitialSlots = 1024;

std::uint64_t HashOf(QStringView word)
{
    // FNV-1a over the code units: short words, no seed needed (the index is never exposed).
    std::uint64_t hash = 14695981039346656037ULL;
    for (const QChar c : word) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return hash ^ (hash >> 29);
}

} // namespace

void TWordList::AddLowerCased(QStringView word)
{
    Reserve();
    const std::uint64_t hash = HashOf(word);
    TSlot& slot = SlotOf(word, hash);
    if (slot.Entry == 0) {
        Fill(slot, hash);
        FWords.push_back(word.toString());
        FCounts.push_back(1);
    } else if (word.size() >= CountedLength) {
        ++FCounts[slot.Entry - 1];
    }
}

void TWordList::Append(const TWordList& next)
{
    for (std::size_t index = 0; index < next.FWords.size(); ++index) {
        Reserve();
        const QString& word = next.FWords[index];
        const std::uint64_t hash = next.FHashes[index];
        TSlot& slot = SlotOf(word, hash);
        if (slot.Entry == 0) {
            Fill(slot, hash);
            FWords.push_back(word);
            FCounts.push_back(next.FCounts[index]);
        } else if (word.size() >= CountedLength) {
            FCounts[slot.Entry - 1] += next.FCounts[index];
        }
    }
}

TWordList::TSlot& TWordList::SlotOf(QStringView word, std::uint64_t hash)
{
    const std::size_t mask = FSlots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        TSlot& slot = FSlots[index];
        if (slot.Entry == 0)
            return slot;
        if (slot.Tag == tag) {
            const QString& known = FWords[slot.Entry - 1];
            if (known.size() == word.size()
                && std::equal(word.utf16(), word.utf16() + word.size(), known.utf16()))
                return slot;
        }
    }
}

void TWordList::Fill(TSlot& slot, std::uint64_t hash)
{
    slot = {static_cast<std::uint32_t>(FWords.size() + 1), static_cast<std::uint32_t>(hash >> 32)};
    FHashes.push_back(hash);
}

void TWordList::Reserve()
{
    if (!FSlots.empty() && (FWords.size() + 1) * 2 <= FSlots.size())
        return;
    const std::size_t size = FSlots.empty() ? InitialSlots : FSlots.size() * 2;
    FSlots.assign(size, TSlot{});
    const std::size_t mask = size - 1;
    for (std::size_t index = 0; index < FWords.size(); ++index) {
        std::size_t slot = FHashes[index] & mask;
        while (FSlots[slot].Entry != 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = {static_cast<std::uint32_t>(index + 1), static_cast<std::uint32_t>(FHashes[index] >> 32)};
    }
}

void AddWord(QStringView word, TWordList& Words)
{
    Words.AddLowerCased(Platform::LowerCase(word));
}

} // namespace Parlix
