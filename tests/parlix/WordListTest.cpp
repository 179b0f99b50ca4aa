#include "WordList.h"

#include <gtest/gtest.h>

#include <string>

namespace Parlix {
namespace {

/// Words of every size up to past two hash chunks, and for each the same word with one byte
/// changed at every position: the list must keep all of them apart.
std::vector<std::string> NearlyEqualWords()
{
    std::vector<std::string> words;
    for (std::size_t size = 1; size <= 20; ++size) {
        const std::string word(size, 'a');
        words.push_back(word);
        for (std::size_t at = 0; at < size; ++at) {
            std::string changed = word;
            changed[at] = 'b';
            words.push_back(changed);
        }
    }
    return words;
}

TEST(WordList, KeepsWordsApartThatDifferInOneByteAtAnyPosition)
{
    const std::vector<std::string> words = NearlyEqualWords();
    TWordList list;
    for (int round = 0; round < 2; ++round)
        for (const std::string& word : words)
            list.AddLowerCased(word);
    ASSERT_EQ(list.Size(), words.size());
    for (std::size_t index = 0; index < words.size(); ++index) {
        EXPECT_EQ(list.Word(index).toStdString(), words[index]);
        EXPECT_EQ(list.Counts()[index], words[index].size() >= 5 ? 2 : 1) << words[index];
    }
}

TEST(WordList, AppendEqualsAddingTheWordsOneByOne)
{
    // Enough words that both lists grow their index while being filled and merged.
    std::vector<std::string> first, second;
    for (int i = 0; i < 3000; ++i) {
        first.push_back("word" + std::to_string(i % 1700));
        second.push_back("word" + std::to_string(i % 2300 + 900));
    }
    TWordList whole, head, tail;
    for (const std::string& word : first) {
        whole.AddLowerCased(word);
        head.AddLowerCased(word);
    }
    for (const std::string& word : second) {
        whole.AddLowerCased(word);
        tail.AddLowerCased(word);
    }
    head.Append(tail);
    EXPECT_EQ(head.Words(), whole.Words());
    EXPECT_EQ(head.Counts(), whole.Counts());
}

} // namespace
} // namespace Parlix
