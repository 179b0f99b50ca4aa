#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Parlix {

/// Distinct words in order of first use, each with its count. Words shorter than five UTF-16 code
/// units keep the count 1 of their first use. The words are kept as UTF-8, end to end in one
/// buffer; a hash index makes each addition cost the same however long the list grows; order,
/// counts and ties are those of a plain list search.
class TWordList {
public:
    /// Bytes of a word that its key holds.
    static constexpr std::size_t KeySize = 8;

    /// Adds a word that is already lower-cased, as UTF-8.
    void AddLowerCased(std::string_view word);
    /// Adds the words of a list built from the text that follows this list's text, as if they
    /// had been added here one by one.
    void Append(const TWordList& next);

    /// The word at index, decoded.
    QString Word(std::size_t index) const;
    /// Every word, decoded, in order of first use.
    std::vector<QString> Words() const;
    const std::vector<std::int64_t>& Counts() const { return FCounts; }
    std::size_t Size() const { return FCounts.size(); }

private:
    static constexpr qsizetype CountedLength = 5;

    std::string_view Bytes(std::size_t index) const
    {
        return std::string_view(FBytes).substr(FStarts[index], FStarts[index + 1] - FStarts[index]);
    }
    static bool IsCounted(std::string_view word);
    /// Words of up to KeySize bytes are told apart by key and size alone: the key holds every
    /// byte of them. Of longer words it holds the first KeySize bytes.
    static std::uint64_t KeyOf(std::string_view word);
    static std::uint64_t TailOf(std::string_view word);

    /// Makes room for one more word.
    void Reserve()
    {
        if (Size() >= FRoom)
            Grow();
    }
    void Grow();
    /// Open addressing: a word's index + 1 (0 when free) beside its size, whether it is counted,
    /// its key and its last KeySize bytes, which settle the comparison of all words up to twice
    /// KeySize bytes without touching the word list.
    struct TSlot {
        std::uint32_t Entry = 0;
        std::uint32_t Size = 0; ///< | CountedFlag when the word is long enough to be counted
        std::uint64_t Key = 0;
        std::uint64_t Tail = 0; ///< the last KeySize bytes of a word longer than KeySize; else 0
    };
    static constexpr std::uint32_t CountedFlag = 1U << 31;

    /// The slot of word: holding its index + 1, or 0 when the word is not in the list.
    TSlot& SlotOf(std::string_view word, std::uint64_t key, std::uint64_t hash);
    /// SlotOf for words longer than twice KeySize, which key, size and tail do not settle; out
    /// of line, so that the probe loop of the common words stays small.
    [[gnu::noinline]] TSlot& LongWordSlotOf(std::string_view word, std::uint64_t key, std::uint64_t hash);
    /// The first slot from the word's hash on that is free or that holds a word with its key,
    /// size and tail of which same(slot) holds.
    template <class Same>
    TSlot& Probe(std::string_view word, std::uint64_t key, std::uint64_t hash, Same&& same);
    /// Fills a free slot with the next index and appends the word.
    void Fill(TSlot& slot, std::string_view word, std::uint64_t key, std::uint64_t hash, std::int64_t count);

    std::string FBytes;                   ///< the words end to end
    std::vector<std::size_t> FStarts{0};  ///< per word where it starts in FBytes; one extra entry at the end
    std::vector<std::int64_t> FCounts;
    std::vector<std::uint64_t> FHashes;   ///< per word
    std::vector<TSlot> FSlots;
    /// Words the slots take before they grow, half of them: kept, as the test for room runs
    /// for every word.
    std::size_t FRoom = 0;
};

/// Lower-cases word and adds it to Words.
void AddWord(QStringView word, TWordList& Words);

} // namespace Parlix
