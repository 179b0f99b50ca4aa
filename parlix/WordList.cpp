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
    if (FSlots.empty() || (FWords.size() + 1) * 2 > FSlots.size())
        Grow();
    const std::uint64_t hash = HashOf(word);
    const std::size_t mask = FSlots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = FSlots[slot];
        if (entry == 0) {
            FSlots[slot] = static_cast<std::uint32_t>(FWords.size() + 1);
            FWords.push_back(word.toString());
            FCounts.push_back(1);
            FHashes.push_back(hash);
            return;
        }
        const std::size_t index = entry - 1;
        if (FHashes[index] == hash && FWords[index] == word) {
            if (word.size() >= CountedLength)
                ++FCounts[index];
            return;
        }
    }
}

void TWordList::Grow()
{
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
