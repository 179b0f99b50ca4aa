#include "StringArena.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(StringArena, CopiesPiecesThatOutliveTheArenaAndCopyOnWrite)
{
    QByteArray hello, emoji, lines;
    {
        TStringArena arena(64);
        hello = arena.Copy("hello");
        emoji = arena.Copy("caf\xC3\xA9 \xF0\x9F\x98\x82");
        lines = arena.Copy("a\r\nb\nc\rd\n");
        EXPECT_TRUE(arena.Copy("").isEmpty());
    }
    EXPECT_EQ(hello, QByteArray("hello"));
    EXPECT_EQ(emoji, QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x82"));
    EXPECT_EQ(lines, QByteArray("a\rb\rc\rd\r"));
    EXPECT_EQ(hello.constData()[hello.size()], '\0');

    QByteArray changed = hello;
    changed += " world";
    changed[0] = 'H';
    EXPECT_EQ(changed, QByteArray("Hello world"));
    EXPECT_EQ(hello, QByteArray("hello"));
    EXPECT_EQ(emoji, QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x82")); // its neighbour in the buffer is untouched
}

TEST(StringArena, RefusesToOverflowItsBuffer)
{
    TStringArena arena(4);
    EXPECT_EQ(arena.Copy("abc"), QByteArray("abc"));
    EXPECT_ANY_THROW(arena.Copy("d"));
}

} // namespace
} // namespace Platform
