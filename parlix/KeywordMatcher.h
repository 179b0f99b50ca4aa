#pragma once

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Parlix {

/// Counts many keywords in one pass over a text (an Aho-Corasick automaton over UTF-8 bytes).
/// Every keyword feeds one counter; every occurrence counts, overlapping ones too, so the result
/// equals searching for each keyword on its own. A keyword given twice counts twice. In valid
/// UTF-8 a keyword's bytes can only match at a character's start, so the counts are those of a
/// search over the characters.
class TKeywordMatcher {
public:
    struct TKeyword {
        QByteArrayView Text; ///< UTF-8
        std::int32_t Counter;
    };

    TKeywordMatcher(std::span<const TKeyword> keywords, std::int32_t counterCount);

    std::int32_t CounterCount() const { return FCounterCount; }

    /// The state before the first byte of a text.
    static constexpr std::uint32_t Start = 0;

    /// Feeds one byte to the automaton in state; adds the occurrences that end with it to
    /// counts and gives the next state.
    std::uint32_t Step(std::uint32_t state, unsigned char byte, std::span<std::int32_t> counts) const
    {
        // States are kept as the start of their row in FSteps; those with outputs come last, so
        // the chain from byte to byte is one load and one addition.
        const std::uint32_t next = FSteps[state + FClassOf[byte]];
        if (next >= FFirstOutputRow) {
            const std::uint32_t index = next >> FRowShift;
            for (std::uint32_t i = FOutputBegin[index]; i != FOutputBegin[index + 1]; ++i)
                counts[FOutputs[i].Counter] += FOutputs[i].Weight;
        }
        return next;
    }

    /// Adds the occurrences found in text to counts (one entry per counter).
    void Count(QByteArrayView text, std::span<std::int32_t> counts) const
    {
        std::uint32_t state = Start;
        for (const char c : text)
            state = Step(state, static_cast<unsigned char>(c), counts);
    }

private:
    struct TOutput {
        std::int32_t Counter;
        std::int32_t Weight;
    };

    std::int32_t FCounterCount;
    std::array<std::uint8_t, 256> FClassOf{}; ///< byte -> class; 0 for bytes in no keyword
    std::size_t FClassCount = 1;
    /// A state's row of steps starts at state << FRowShift: rows of a power of two entries make
    /// the next row the step itself, without a multiplication.
    std::uint32_t FRowShift = 0;
    std::uint32_t FFirstOutputRow = 0; ///< the row of the first state with outputs
    std::vector<std::uint32_t> FSteps; ///< row + class -> the next state's row
    std::vector<std::uint32_t> FOutputBegin; ///< per state, into FOutputs; one extra entry at the end
    std::vector<TOutput> FOutputs;
};

} // namespace Parlix
