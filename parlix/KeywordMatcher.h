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
    struct TOutput {
        std::int32_t Counter;
        std::int32_t Weight;
    };

public:
    struct TKeyword {
        QByteArrayView Text; ///< UTF-8
        std::int32_t Counter;
    };

    TKeywordMatcher(std::span<const TKeyword> keywords, std::int32_t counterCount);

    std::int32_t CounterCount() const { return FCounterCount; }

    /// Walks the automaton through one text, a byte at a time. Meant to live on the stack while
    /// it runs: its copies of the table addresses then stay in registers, where the counts
    /// written on the way might otherwise make the compiler read them again for every byte.
    class TScan {
    public:
        explicit TScan(const TKeywordMatcher& matcher)
            : FClassOf(matcher.FClassOf.data()), FSteps(matcher.FSteps.data()),
              FOutputBegin(matcher.FOutputBegin.data()), FOutputs(matcher.FOutputs.data()),
              FRowShift(matcher.FRowShift), FFirstOutputRow(matcher.FFirstOutputRow)
        {
        }

        /// Feeds one byte; adds the occurrences that end with it to counts.
        void Step(unsigned char byte, std::span<std::int32_t> counts)
        {
            // States are kept as the start of their row in FSteps; those with outputs come last,
            // so the chain from byte to byte is one load and one addition.
            FState = FSteps[FState + FClassOf[byte]];
            if (FState >= FFirstOutputRow) {
                const std::uint32_t index = FState >> FRowShift;
                for (std::uint32_t i = FOutputBegin[index]; i != FOutputBegin[index + 1]; ++i)
                    counts[FOutputs[i].Counter] += FOutputs[i].Weight;
            }
        }

    private:
        const std::uint8_t* FClassOf;
        const std::uint32_t* FSteps;
        const std::uint32_t* FOutputBegin;
        const TOutput* FOutputs;
        std::uint32_t FRowShift;
        std::uint32_t FFirstOutputRow;
        std::uint32_t FState = 0; ///< the start of the state's row; the root's is 0
    };

    /// Adds the occurrences found in text to counts (one entry per counter).
    void Count(QByteArrayView text, std::span<std::int32_t> counts) const
    {
        TScan scan(*this);
        for (const char c : text)
            scan.Step(static_cast<unsigned char>(c), counts);
    }

private:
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
