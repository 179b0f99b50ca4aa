/*
 * Builds an Aho-Corasick automaton that finds all keywords in one pass over a text's bytes, adding
 * weights to numbered counters. The constructor maps bytes to classes, grows a trie of the
 * keywords, completes it breadth first into a full transition table, and then renumbers the states
 * into compact tables. Each stage needs the finished result of the one before.
 */
#include "KeywordMatcher.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <queue>
#include <stdexcept>

namespace Parlix {

namespace {

/// Adds weight to counter in a state's output list, keeping one entry per counter.
void AddOutput(std::map<std::int32_t, std::int32_t>& outputs, std::int32_t counter, std::int32_t weight)
{
    // A new counter starts at 0, so a keyword listed twice for one counter ends with weight 2.
    outputs[counter] += weight;
}

} // namespace

TKeywordMatcher::TKeywordMatcher(std::span<const TKeyword> keywords, std::int32_t counterCount)
    : FCounterCount(counterCount)
{
    for (const TKeyword& keyword : keywords)
        for (const char c : keyword.Text)
            if (FClassOf[static_cast<unsigned char>(c)] == 0) {
                // Zero in FClassOf marks a byte without a class, and a class must fit into the
                // eight bits stored there.
                if (FClassCount > 0xFF)
                    throw std::length_error("too many distinct bytes in the keywords");
                FClassOf[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(FClassCount++);
            }

    // The trie: state 0 is the root; -1 marks a missing edge.
    std::vector<std::vector<std::int32_t>> children(1, std::vector<std::int32_t>(FClassCount, -1));
    std::vector<std::map<std::int32_t, std::int32_t>> outputs(1);
    for (const TKeyword& keyword : keywords) {
        // An empty keyword would end in the root, which must stay free of outputs to keep number 0
        // in the renumbering below.
        if (keyword.Text.isEmpty())
            continue;
        std::int32_t state = 0;
        for (const char c : keyword.Text) {
            // The reference survives the emplace_back below: when the outer vector grows, the
            // inner ones are moved and keep their elements in place.
            std::int32_t& child = children[static_cast<std::size_t>(state)][FClassOf[static_cast<unsigned char>(c)]];
            if (child < 0) {
                child = static_cast<std::int32_t>(children.size());
                children.emplace_back(FClassCount, -1);
                outputs.emplace_back();
            }
            state = child;
        }
        AddOutput(outputs[static_cast<std::size_t>(state)], keyword.Counter, 1);
    }

    // Breadth first: each state's failure link is known before its children need it, so the
    // transition table can be completed and the outputs merged along the links in one pass.
    const std::size_t stateCount = children.size();
    std::vector<std::int32_t> transitions(stateCount * FClassCount, 0); // state x class -> state
    std::vector<std::int32_t> failure(stateCount, 0);
    std::queue<std::int32_t> pending;
    for (std::size_t c = 0; c < FClassCount; ++c) {
        const std::int32_t child = children[0][c];
        // A byte that starts no keyword stays at the root. States one byte deep keep the root as
        // their failure link.
        transitions[c] = child < 0 ? 0 : child;
        if (child > 0)
            pending.push(child);
    }
    while (!pending.empty()) {
        const auto state = static_cast<std::size_t>(pending.front());
        pending.pop();
        // The failure state is the longest proper suffix that is also a trie path. It is
        // shallower, so its outputs are already complete: with "she" and "he", reaching "she"
        // counts both.
        for (const auto& [counter, weight] : outputs[static_cast<std::size_t>(failure[state])])
            AddOutput(outputs[state], counter, weight);
        for (std::size_t c = 0; c < FClassCount; ++c) {
            const std::int32_t child = children[state][c];
            const std::int32_t viaFailure = transitions[static_cast<std::size_t>(failure[state]) * FClassCount + c];
            if (child < 0) {
                transitions[state * FClassCount + c] = viaFailure;
            } else {
                transitions[state * FClassCount + c] = child;
                failure[static_cast<std::size_t>(child)] = viaFailure;
                pending.push(child);
            }
        }
    }
    // Numbered anew: the root first, then the states without outputs, then those with.
    std::vector<std::size_t> numberOf(stateCount);
    std::vector<std::size_t> stateAt;
    stateAt.reserve(stateCount);
    // The first pass takes the states without outputs, the second the rest: if only 2 and 4 of
    // five states have outputs, the order is 0, 1, 3, 2, 4.
    for (const bool withOutputs : {false, true})
        for (std::size_t state = 0; state < stateCount; ++state)
            if (outputs[state].empty() != withOutputs) {
                numberOf[state] = stateAt.size();
                stateAt.push_back(state);
            }
    const std::size_t firstWithOutputs = static_cast<std::size_t>(
        std::ranges::find_if(stateAt, [&](std::size_t state) { return !outputs[state].empty(); }) - stateAt.begin());

    // Rows are widened to a power of two, so a shift replaces a multiplication: 20 classes need 5
    // bits and get rows of 32.
    FRowShift = static_cast<std::uint32_t>(std::bit_width(FClassCount - 1));
    // Checked before the casts below, so every row offset fits into 32 bits.
    if ((stateCount << FRowShift) > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many keyword states");
    // Thanks to the numbering, one comparison with this offset tells whether a state has outputs.
    FFirstOutputRow = static_cast<std::uint32_t>(firstWithOutputs << FRowShift);
    FSteps.assign(stateCount << FRowShift, 0);
    for (std::size_t number = 0; number < stateCount; ++number)
        for (std::size_t c = 0; c < FClassCount; ++c) {
            const auto next = static_cast<std::size_t>(transitions[stateAt[number] * FClassCount + c]);
            // Holds the next state's row offset instead of its number, so a step only adds the
            // class: with a shift of 5, state 3 is stored as 96.
            FSteps[(number << FRowShift) + c] = static_cast<std::uint32_t>(numberOf[next] << FRowShift);
        }

    FOutputBegin.reserve(stateCount + 1);
    for (const std::size_t state : stateAt) {
        FOutputBegin.push_back(static_cast<std::uint32_t>(FOutputs.size()));
        for (const auto& [counter, weight] : outputs[state])
            FOutputs.push_back({counter, weight});
    }
    // The closing entry gives the last state an end too: the outputs of state n run from entry n
    // up to entry n + 1.
    FOutputBegin.push_back(static_cast<std::uint32_t>(FOutputs.size()));
}

} // namespace Parlix
