#include "StringArena.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Platform {
namespace {

TEST(StringArena, CopiesPiecesThatOutliveTheArena)
{
    TSharedBytes hello, emoji, lines;
    {
        TStringArena arena(64);
        hello = arena.Copy("hello");
        emoji = arena.Copy("caf\xC3\xA9 \xF0\x9F\x98\x82");
        lines = arena.Copy("a\r\nb\nc\rd\n");
        EXPECT_TRUE(arena.Copy("").IsEmpty());
    }
    EXPECT_EQ(hello.View(), "hello");
    EXPECT_EQ(emoji.View(), "caf\xC3\xA9 \xF0\x9F\x98\x82");
    EXPECT_EQ(lines.View(), "a\rb\rc\rd\r");
    EXPECT_EQ(lines.Size(), 8);
}

TEST(StringArena, RefusesToOverflowItsCapacity)
{
    TStringArena arena(4);
    EXPECT_EQ(arena.Copy("abc").View(), "abc");
    EXPECT_ANY_THROW(arena.Copy("de"));
    EXPECT_EQ(arena.Copy("d").View(), "d");
}

TEST(SharedBytes, SlicesAndCopiesShareTheBufferAndKeepItAlive)
{
    TSharedBytes slice;
    {
        const TSharedBytes whole(QByteArrayView("hello world"));
        slice = whole.Sliced(6, 5);
        EXPECT_EQ(slice.View().data(), whole.View().data() + 6);
        EXPECT_TRUE(whole.Sliced(3, 0).IsEmpty());
    }
    TSharedBytes copy = slice;
    const TSharedBytes moved = std::move(slice);
    EXPECT_TRUE(slice.IsEmpty()); // NOLINT(bugprone-use-after-move): a moved-from piece is empty
    EXPECT_EQ(copy.View(), "world");
    EXPECT_EQ(moved.Sliced(1, 3).View(), "orl");
    const TSharedBytes& same = copy;
    copy = same; // assigning a piece to itself keeps it
    EXPECT_EQ(copy.View(), "world");
}

TEST(SharedBytes, PiecesOfOneBufferAreCopiedAndDroppedOnSeveralThreads)
{
    TStringArena arena(1024);
    const TSharedBytes text = arena.Copy("shared by threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&text] {
            for (int i = 0; i < 10'000; ++i) {
                const TSharedBytes copy = text.Sliced(i % 6, 6);
                ASSERT_EQ(copy.Size(), 6);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(text.View(), "shared by threads");
}

} // namespace
} // namespace Platform
