#pragma once

#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

namespace Parlix {

/// Counts many keywords in one pass over a text (an Aho-Corasick automaton over UTF-16 code
/// units). Every keyword feeds one counter; every occurrence counts, overlapping ones too, so
/// the result equals searching for each keyword on its own. A keyword given twice counts twice.
class TKeywordMatcher {
public:
    struct TKeyword {
        QStringView Text;
        std::int32_t Counter;
    };

    TKeywordMatcher(std::span<const TKeyword> keywords, std::int32_t counterCount);

    std::int32_t CounterCount() const { return FCounterCount; }

    /// Adds the occurrences found in text to counts (one entry per counter).
    void Count(QStringView text, std::span<std::int32_t> counts) const
    {
        const char16_t* p = text.utf16();
        const char16_t* const end = p + text.size();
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
    std::vector<std::uint8_t> FClassOf; ///< code unit -> class; 0 for units in no keyword
    std::size_t FClassCount = 1;
    std::vector<std::int32_t> FNext;    ///< state x class -> state
    std::vector<std::uint32_t> FOutputBegin; ///< per state, into FOutputs; one extra entry at the end
    std::vector<TOutput> FOutputs;
};

} // namespace Parlix
