#include "WordList.h"

#include "Text.h"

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
    std::uint32_t& slot = SlotOf(word, hash);
    if (slot == 0) {
        slot = static_cast<std::uint32_t>(FWords.size() + 1);
        FWords.push_back(word.toString());
        FCounts.push_back(1);
        FHashes.push_back(hash);
    } else if (word.size() >= CountedLength) {
        ++FCounts[slot - 1];
    }
}

void TWordList::Append(const TWordList& next)
{
    for (std::size_t index = 0; index < next.FWords.size(); ++index) {
        Reserve();
        const QString& word = next.FWords[index];
        std::uint32_t& slot = SlotOf(word, next.FHashes[index]);
        if (slot == 0) {
            slot = static_cast<std::uint32_t>(FWords.size() + 1);
            FWords.push_back(word);
            FCounts.push_back(next.FCounts[index]);
            FHashes.push_back(next.FHashes[index]);
        } else if (word.size() >= CountedLength) {
            FCounts[slot - 1] += next.FCounts[index];
        }
    }
}

std::uint32_t& TWordList::SlotOf(QStringView word, std::uint64_t hash)
{
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = FSlots[slot];
        if (entry == 0 || (FHashes[entry - 1] == hash && FWords[entry - 1] == word))
            return FSlots[slot];
    }
}

void TWordList::Reserve()
{
    if (!FSlots.empty() && (FWords.size() + 1) * 2 <= FSlots.size())
        return;
    const std::size_t size = FSlots.empty() ? InitialSlots : FSlots.size() * 2;
    FSlots.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t index = 0; index < FWords.size(); ++index) {
        std::size_t slot = FHashes[index] & mask;
        while (FSlots[slot] != 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = static_cast<std::uint32_t>(index + 1);
    }
}

void AddWord(QStringView word, TWordList& Words)
{
    Words.AddLowerCased(Platform::LowerCase(word));
}

} // namespace Parlix
