#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace Parlix {

/// Distinct words in order of first use, each with its count. Words shorter than five code
/// units keep the count 1 of their first use. A hash index makes each addition cost the same
/// however long the list grows; order, counts and ties are those of a plain list search.
class TWordList {
public:
    /// Adds a word that is already lower-cased.
    void AddLowerCased(QStringView word);
    /// Adds the words of a list built from the text that follows this list's text, as if they
    /// had been added here one by one.
    void Append(const TWordList& next);

    const std::vector<QString>& Words() const { return FWords; }
    const std::vector<std::int64_t>& Counts() const { return FCounts; }
    std::size_t Size() const { return FWords.size(); }

private:
    static constexpr qsizetype CountedLength = 5;

    /// Makes room for one more word.
    void Reserve();
    /// Open addressing: a word's index + 1 (0 when free) beside the top half of its hash, which
    /// settles most comparisons without touching the word.
    struct TSlot {
        std::uint32_t Entry = 0;
        std::uint32_t Tag = 0;
    };

    /// The slot of word: holding its index + 1, or 0 when the word is not in the list.
    TSlot& SlotOf(QStringView word, std::uint64_t hash);
    /// Fills a free slot with the next index.
    void Fill(TSlot& slot, std::uint64_t hash);

    std::vector<QString> FWords;
    std::vector<std::int64_t> FCounts;
    std::vector<std::uint64_t> FHashes;  ///< per word
    std::vector<TSlot> FSlots;
};

/// Lower-cases word and adds it to Words.
void AddWord(QStringView word, TWordList& Words);

} // namespace Parlix
