#include "StringArena.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <thread>
#include <vector>

namespace Platform {
namespace {

TEST(StringArena, CopiesPiecesThatOutliveTheArena)
{
    TSharedBytes hello, emoji, lines;
    {
        TStringArena arena(64);
        TStringArena::TWriter writer(arena);
        hello = writer.Copy("hello");
        emoji = writer.Copy("caf\xC3\xA9 \xF0\x9F\x98\x82");
        lines = writer.Copy("a\r\nb\nc\rd\n");
        EXPECT_TRUE(writer.Copy("").IsEmpty());
    }
    EXPECT_EQ(hello.View(), "hello");
    EXPECT_EQ(emoji.View(), "caf\xC3\xA9 \xF0\x9F\x98\x82");
    EXPECT_EQ(lines.View(), "a\rb\rc\rd\r");
    EXPECT_EQ(lines.Size(), 8);
}

TEST(StringArena, TextsBeyondABufferGoToNewOnesAndLargeTextsGetTheirOwn)
{
    std::vector<QByteArray> sources;
    for (char c = 'a'; c <= 'z'; ++c)
        sources.push_back(QByteArray(c == 'm' ? 100'000 : 3'000, c)); // buffers hold 16 KiB at least
    std::vector<TSharedBytes> copies;
    {
        TStringArena arena(1);
        TStringArena::TWriter writer(arena);
        for (const QByteArray& source : sources)
            copies.push_back(writer.Copy(source));
    }
    for (std::size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(copies[i].View(), sources[i]) << i;
}

TEST(StringArena, WritersOnSeveralThreadsShareOneArena)
{
    constexpr int Threads = 4;
    constexpr int TextsPerThread = 5'000; // more than a batch of references and a chunk of room
    std::vector<std::vector<TSharedBytes>> copies(Threads);
    {
        TStringArena arena(1 << 16);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t)
            threads.emplace_back([&arena, &copies, t] {
                TStringArena::TWriter writer(arena);
                for (int i = 0; i < TextsPerThread; ++i)
                    copies[t].push_back(writer.Copy(QByteArray::number(t * TextsPerThread + i)));
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    for (int t = 0; t < Threads; ++t)
        for (int i = 0; i < TextsPerThread; ++i)
            ASSERT_EQ(copies[t][i].View(), QByteArray::number(t * TextsPerThread + i));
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

TEST(SharedBytes, BuffersAndPiecesAreMadeCopiedAndDroppedOnSeveralThreads)
{
    const TSharedBytes text(QByteArrayView("shared by threads"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&text, t] {
            for (int i = 0; i < 10'000; ++i) {
                const TSharedBytes copy = text.Sliced(i % 6, 6);
                ASSERT_EQ(copy.Size(), 6);
                // Buffers of their own come and go, and the numbers of freed ones are reused.
                const QByteArray own = QByteArray::number(t * 10'000 + i);
                const TSharedBytes made(own);
                const TSharedBytes kept = made;
                ASSERT_EQ(kept.View(), own);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(text.View(), "shared by threads");
}

} // namespace
} // namespace Platform
