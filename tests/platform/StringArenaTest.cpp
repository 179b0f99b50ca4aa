#include "StringArena.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(StringArena, DecodesPiecesThatOutliveTheArenaAndCopyOnWrite)
{
    QString hello, emoji, lines;
    {
        TStringArena arena(64);
        hello = arena.Decode("hello");
        emoji = arena.Decode("caf\xC3\xA9 \xF0\x9F\x98\x82");
        lines = arena.Decode("a\r\nb\nc\rd\n");
        EXPECT_TRUE(arena.Decode("").isEmpty());
    }
    EXPECT_EQ(hello, QStringLiteral("hello"));
    EXPECT_EQ(emoji, QStringLiteral("caf\u00E9 \U0001F602"));
    EXPECT_EQ(lines, QStringLiteral("a\rb\rc\rd\r"));
    EXPECT_EQ(hello.utf16()[hello.size()], u'\0');

    QString changed = hello;
    changed += QStringLiteral(" world");
    changed[0] = u'H';
    EXPECT_EQ(changed, QStringLiteral("Hello world"));
    EXPECT_EQ(hello, QStringLiteral("hello"));
    EXPECT_EQ(emoji, QStringLiteral("caf\u00E9 \U0001F602")); // its neighbour in the buffer is untouched
}

TEST(StringArena, RefusesToOverflowItsBuffer)
{
    TStringArena arena(4);
    EXPECT_EQ(arena.Decode("abc"), QStringLiteral("abc"));
    EXPECT_ANY_THROW(arena.Decode("d"));
}

} // namespace
} // namespace Platform
