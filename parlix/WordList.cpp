/*
 * Collects distinct words with their counts, in the order they first appear. The bytes lie end to
 * end in one buffer, counts and hashes in arrays sharing the word's index, and a hash table with
 * linear probing leads from a word to that index. Adding and merging both make room, probe, then
 * fill an empty slot or raise the count. Growth rebuilds the table alone, so indexes stay valid.
 */
#include "WordList.h"

#include "Text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Parlix {

namespace {

constexpr std::size_t InitialSlots = 1024;
constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;

std::uint64_t Load64(const char* at)
{
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

std::uint32_t Load32(const char* at)
{
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

// Multiplying mixes the high bits best, but slots are picked by the low ones, so the upper half is
// folded down.
std::uint64_t Mix(std::uint64_t hash)
{
    hash *= Multiplier;
    return hash ^ (hash >> 32);
}

/// Eight bytes at a time, each chunk mixed in by a multiplication; the key already holds the
/// first eight. Words are short, no seed is needed (the index is never exposed).
std::uint64_t HashOf(std::string_view word, std::uint64_t key)
{
    std::uint64_t hash = Mix(key ^ (word.size() * Multiplier));
    // The last load is pulled back to end with the word: for 20 bytes the loads start at 8 and 12.
    for (std::size_t at = TWordList::KeySize; at < word.size(); at += TWordList::KeySize)
        hash = Mix(hash ^ Load64(word.data() + std::min(at, word.size() - TWordList::KeySize)));
    return hash ^ (hash >> 29);
}

} // namespace

bool TWordList::IsCounted(std::string_view word)
{
    // UTF-8 never takes fewer bytes than UTF-16 takes code units.
    return static_cast<qsizetype>(word.size()) >= CountedLength
        && Platform::Utf16Length(QByteArrayView(word.data(), static_cast<qsizetype>(word.size()))) >= CountedLength;
}

std::uint64_t TWordList::KeyOf(std::string_view word)
{
    // Fixed-size loads, overlapping where the word is shorter than their sum: cheaper than
    // copying a variable number of bytes, and for a given size every byte still lands in the key.
    const char* const p = word.data();
    const std::size_t size = word.size();
    if (size >= KeySize)
        return Load64(p);
    if (size >= 4)
        return Load32(p) | (std::uint64_t{Load32(p + size - 4)} << 32);
    if (size == 0)
        return 0;
    const auto byte = [](char c) { return std::uint64_t{static_cast<unsigned char>(c)}; };
    // Three bytes give positions 0, 1 and 2; shorter words repeat a byte, and the size, compared
    // separately, tells them apart.
    return byte(p[0]) | (byte(p[size / 2]) << 8) | (byte(p[size - 1]) << 16);
}

std::uint64_t TWordList::TailOf(std::string_view word)
{
    return word.size() > KeySize ? Load64(word.data() + word.size() - KeySize) : 0;
}

void TWordList::AddLowerCased(std::string_view word)
{
    // Growth replaces the slots, so it must come before the reference below is taken.
    Reserve();
    const std::uint64_t key = KeyOf(word);
    const std::uint64_t hash = HashOf(word, key);
    TSlot& slot = SlotOf(word, key, hash);
    // A word too short to be counted keeps the count it was first stored with.
    if (slot.Entry == 0)
        Fill(slot, word, key, hash, 1);
    else if (slot.Size & CountedFlag)
        ++FCounts[slot.Entry - 1];
}

void TWordList::Append(const TWordList& next)
{
    for (std::size_t index = 0; index < next.Size(); ++index) {
        Reserve();
        const std::string_view word = next.Bytes(index);
        const std::uint64_t key = KeyOf(word);
        // The hash depends on the bytes alone, so the other list's value can be reused.
        const std::uint64_t hash = next.FHashes[index];
        TSlot& slot = SlotOf(word, key, hash);
        if (slot.Entry == 0)
            Fill(slot, word, key, hash, next.FCounts[index]);
        else if (slot.Size & CountedFlag)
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

// Returns the word's slot, or the empty slot where it belongs. The walk wraps round and stops at
// the first gap, so the table must never be full.
template <class Same>
TWordList::TSlot& TWordList::Probe(std::string_view word, std::uint64_t key, std::uint64_t hash, Same&& same)
{
    // FRoom is half the slot count, which is a power of two, so the mask keeps an index in range.
    const std::size_t mask = 2 * FRoom - 1;
    const std::uint64_t tail = TailOf(word);
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        TSlot& slot = FSlots[index];
        if (slot.Entry == 0)
            return slot;
        if (slot.Key == key && (slot.Size & ~CountedFlag) == word.size() && slot.Tail == tail && same(slot))
            return slot;
    }
}

TWordList::TSlot& TWordList::SlotOf(std::string_view word, std::uint64_t key, std::uint64_t hash)
{
    // Up to 16 bytes, key and tail cover the whole word: 12 bytes give 0-7 and 4-11. Longer words
    // may differ in the middle, so their bytes are compared too.
    if (word.size() > 2 * KeySize)
        return LongWordSlotOf(word, key, hash);
    return Probe(word, key, hash, [](const TSlot&) { return true; });
}

TWordList::TSlot& TWordList::LongWordSlotOf(std::string_view word, std::uint64_t key, std::uint64_t hash)
{
    return Probe(word, key, hash, [&](const TSlot& slot) { return Bytes(slot.Entry - 1) == word; });
}

void TWordList::Fill(TSlot& slot, std::string_view word, std::uint64_t key, std::uint64_t hash, std::int64_t count)
{
    const std::uint32_t counted = IsCounted(word) ? CountedFlag : 0;
    // Entries are numbered from one, as zero marks an empty slot.
    slot = {static_cast<std::uint32_t>(Size() + 1), static_cast<std::uint32_t>(word.size()) | counted, key,
            TailOf(word)};
    FBytes.append(word);
    FStarts.push_back(FBytes.size());
    FCounts.push_back(count);
    FHashes.push_back(hash);
}

void TWordList::Grow()
{
    const std::size_t size = FSlots.empty() ? InitialSlots : FSlots.size() * 2;
    const std::vector<TSlot> filled = std::exchange(FSlots, std::vector<TSlot>(size));
    FRoom = size / 2;
    const std::size_t mask = size - 1;
    for (const TSlot& slot : filled) {
        if (slot.Entry == 0)
            continue;
        // Stored words are distinct, so the first gap will do: hash 1030 starts at slot 6 of 1024,
        // but at slot 1030 of 2048.
        std::size_t index = FHashes[slot.Entry - 1] & mask;
        while (FSlots[index].Entry != 0)
            index = (index + 1) & mask;
        FSlots[index] = slot;
    }
}

void AddWord(QStringView word, TWordList& Words)
{
    const QByteArray lower = Platform::LowerCase(word).toUtf8();
    // The view borrows from lower, which has to outlive the call.
    Words.AddLowerCased(std::string_view(lower.constData(), static_cast<std::size_t>(lower.size())));
}

} // namespace Parlix
