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
        std::int32_t state = 0;
        for (; p != end; ++p) {
            state = FNext[static_cast<std::size_t>(state) * FClassCount + FClassOf[*p]];
            const std::uint32_t first = FOutputBegin[static_cast<std::size_t>(state)];
            const std::uint32_t last = FOutputBegin[static_cast<std::size_t>(state) + 1];
            for (std::uint32_t i = first; i != last; ++i)
                counts[FOutputs[i].Counter] += FOutputs[i].Weight;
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
    std::vector<std::int32_t> FNext;    ///< state x class -> state
    std::vector<std::uint32_t> FOutputBegin; ///< per state, into FOutputs; one extra entry at the end
    std::vector<TOutput> FOutputs;
};

} // namespace Parlix
