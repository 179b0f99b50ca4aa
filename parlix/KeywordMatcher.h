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

    /// Adds the occurrences found in text to counts (one entry per counter).
    void Count(QByteArrayView text, std::span<std::int32_t> counts) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* const end = p + text.size();
        std::uint32_t row = 0; // the state's first entry in FSteps
        for (; p != end; ++p) {
            const std::uint32_t step = FSteps[row + FClassOf[*p]];
            row = step & ~EndsKeyword;
            if (step & EndsKeyword) {
                const std::uint32_t state = row >> FRowShift;
                const std::uint32_t first = FOutputBegin[state];
                const std::uint32_t last = FOutputBegin[state + 1];
                for (std::uint32_t i = first; i != last; ++i)
                    counts[FOutputs[i].Counter] += FOutputs[i].Weight;
            }
        }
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
    static constexpr std::uint32_t EndsKeyword = 1U << 31;
    std::vector<std::uint32_t> FSteps; ///< row + class -> the next state's row, | EndsKeyword when it has outputs
    std::vector<std::uint32_t> FOutputBegin; ///< per state, into FOutputs; one extra entry at the end
    std::vector<TOutput> FOutputs;
};

} // namespace Parlix
