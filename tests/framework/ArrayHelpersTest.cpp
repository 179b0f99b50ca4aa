/*
 * Tests the list helpers of TArrayUtils, first the operations that change or read a list and then
 * Sort. Fixed tables give the expected result for small lists. For larger inputs the result is
 * compared with std::sort, over integers, strings and records. Sort takes a callback that answers
 * whether its first argument belongs after its second, which is the reverse of what std::sort
 * asks, and the comparisons here depend on that difference.
 */
#include "Vantrel.ArrayHelpers.h"
#include "../library/SortTestLists.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace SortTestLists;
using Strings = std::vector<QString>;
using Ints = std::vector<std::int32_t>;
using StringUtils = Vantrel::TArrayUtils<QString>;
using IntUtils = Vantrel::TArrayUtils<std::int32_t>;

// ---------------------------------------------------------------- the shared operations

TEST(VantrelArrayUtils, ListChangingOperations)
{
    struct Case {
        const char* what;
        // Each row carries its own call, so operations with different parameters share one loop.
        std::function<void(Strings&)> apply;
        Strings input;
        Strings expected;
    };
    // Move takes the entry out first and then inserts it at the target index: 0 -> 2 turns a b c d
    // into b c d, then b c a d. Insert without a value repeats the entry found at that index, and
    // an index equal to the length appends. Delete ignores -1, and DeleteElement removes just the
    // first match. AddValue returns the index of the new entry.
    const Case cases[] = {
        { "Move 0 -> 2", [](Strings& v) { StringUtils::Move(v, 0, 2); }, { "a", "b", "c", "d" }, { "b", "c", "a", "d" } },
        { "Move 3 -> 1", [](Strings& v) { StringUtils::Move(v, 3, 1); }, { "a", "b", "c", "d" }, { "a", "d", "b", "c" } },
        { "Switch 0, 2", [](Strings& v) { StringUtils::Switch(v, 0, 2); }, { "a", "b", "c" }, { "c", "b", "a" } },
        { "Insert 1, x", [](Strings& v) { StringUtils::Insert(1, "x", v); }, { "a", "b", "c" }, { "a", "x", "b", "c" } },
        { "Insert 1", [](Strings& v) { StringUtils::Insert(1, v); }, { "a", "b", "c" }, { "a", "b", "b", "c" } },
        { "Insert 3, x", [](Strings& v) { StringUtils::Insert(3, "x", v); }, { "a", "b", "c" }, { "a", "b", "c", "x" } },
        { "Delete -1", [](Strings& v) { StringUtils::Delete(-1, v); }, { "a", "b" }, { "a", "b" } },
        { "Delete 0", [](Strings& v) { StringUtils::Delete(0, v); }, { "a", "b" }, { "b" } },
        { "DeleteElement of a twice-present entry", [](Strings& v) { StringUtils::DeleteElement("a", v); },
          { "b", "a", "c", "a" }, { "b", "c", "a" } },
        { "DeleteElement of an absent entry", [](Strings& v) { StringUtils::DeleteElement("A", v); },
          { "b", "a" }, { "b", "a" } },
        { "AddValue x", [](Strings& v) { EXPECT_EQ(StringUtils::AddValue("x", v), 1); }, { "a" }, { "a", "x" } },
        { "AddValue", [](Strings& v) { EXPECT_EQ(StringUtils::AddValue(v), 1); }, { "a" }, { "a", "" } },
        { "AddValues", [](Strings& v) { StringUtils::AddValues({ "b", "c" }, v); }, { "a" }, { "a", "b", "c" } },
        { "SetLength", [](Strings& v) { StringUtils::SetLength(3, v); }, { "a" }, { "a", "", "" } },
        { "ForEach", [](Strings& v) { StringUtils::ForEach(v, [](QString& item) { item += "!"; }); },
          { "a", "b" }, { "a!", "b!" } },
    };
    for (const Case& c : cases) {
        // The operations work in place, so the row's input is copied and stays as written.
        Strings values = c.input;
        c.apply(values);
        EXPECT_EQ(values, c.expected) << c.what;
    }
}

TEST(VantrelArrayUtils, ListReadingOperations)
{
    const Strings values { "b", "a", "c", "a" };
    Strings seen;
    // The list is const here, so the callback gets its entries to read and not to change.
    StringUtils::ForEach(values, [&seen](const QString& item) { seen.push_back(item); });

    EXPECT_EQ(seen, values);
    // "a" stands at 1 and 3, and the first place counts. The next check shows that case matters
    // and that -1 means not found.
    EXPECT_EQ(StringUtils::GetIndex("a", values), 1);
    EXPECT_EQ(StringUtils::GetIndex("A", values), -1);
    EXPECT_TRUE(StringUtils::Contains("c", values));
    EXPECT_FALSE(StringUtils::Contains("C", values));
    EXPECT_TRUE(StringUtils::CheckEquality(values, { "b", "a", "c", "a" }));
    // A list that matches only up to its shorter length is not equal.
    EXPECT_FALSE(StringUtils::CheckEquality(values, { "b", "a", "c" }));
    EXPECT_EQ(StringUtils::Count(values), 4);
    EXPECT_EQ(StringUtils::Build(3, [](std::int32_t index) { return "w" + QString::number(index); }),
              (Strings { "w0", "w1", "w2" }));

    const Strings first { "a" };
    EXPECT_EQ(StringUtils::Concat(first, { "b", "c" }), (Strings { "a", "b", "c" }));
    // Concat returns a new list and must leave its first argument as it was.
    EXPECT_EQ(first, Strings { "a" });
}

// ---------------------------------------------------------------- sorting: fixed cases

TEST(VantrelArrayUtils, SortFollowsTheCallback)
{
    struct Case {
        const char* what;
        // Returns true when the first entry has to come after the second. "Greater than" therefore
        // sorts upwards and "less than" downwards.
        IntUtils::TArrayDualCallback callback;
        Ints input;
        Ints expected;
    };
    const auto isGreater = [](std::int32_t a, std::int32_t b) { return a > b; };
    // By last digit the keys of 19, 21, 5 and 30 are 9, 1, 5 and 0, which gives 30, 21, 5, 19.
    const Case cases[] = {
        { "A greater than B", isGreater, { 3, 1, 2 }, { 1, 2, 3 } },
        { "A less than B", [](std::int32_t a, std::int32_t b) { return a < b; }, { 3, 1, 2 }, { 3, 2, 1 } },
        { "by last digit", [](std::int32_t a, std::int32_t b) { return a % 10 > b % 10; },
          { 19, 21, 5, 30 }, { 30, 21, 5, 19 } },
        { "two entries", isGreater, { 2, 1 }, { 1, 2 } },
        { "single entry", isGreater, { 7 }, { 7 } },
        { "empty", isGreater, {}, {} },
    };
    for (const Case& c : cases) {
        Ints values = c.input;
        IntUtils::Sort(values, c.callback);
        EXPECT_EQ(values, c.expected) << c.what;
    }
}

TEST(VantrelArrayUtils, SortOfFewerThanTwoEntriesAsksNothing)
{
    for (Ints values : { Ints {}, Ints { 1 } }) {
        std::int32_t calls = 0;
        // The callback counts its calls, as the sorted list alone could not show whether a
        // needless comparison was made.
        IntUtils::Sort(values, [&calls](std::int32_t, std::int32_t) { ++calls; return true; });
        EXPECT_EQ(calls, 0);
    }
}

// A callback that is no strict order must neither hang the sort nor make it read outside the
// list (the tests build with bounds-checked vectors); the entries stay the same, in some order.
TEST(VantrelArrayUtils, SortWithACallbackThatIsNoStrictOrderEndsWithTheSameEntries)
{
    // The fixed seed gives the same lists on each run, so a failure can be repeated.
    std::mt19937 random(11);
    struct Case {
        const char* what;
        IntUtils::TArrayDualCallback callback;
    };
    const Case cases[] = {
        { "greater or equal", [](std::int32_t a, std::int32_t b) { return a >= b; } },
        { "always true", [](std::int32_t, std::int32_t) { return true; } },
        { "always false", [](std::int32_t, std::int32_t) { return false; } },
        { "random", [&random](std::int32_t, std::int32_t) { return std::bernoulli_distribution(0.5)(random); } },
    };
    for (const Case& c : cases) {
        for (const std::int32_t length : { 2, 3, 10, 101, 500 }) {
            Ints values = RandomSmallInts(random, length);
            const Ints original = values;
            IntUtils::Sort(values, c.callback);
            // No order can be expected from such callbacks, so both lists are sorted before they
            // are compared; a lost or doubled entry would still show.
            EXPECT_EQ(Sorted(values), Sorted(original)) << c.what << ", length " << length;
        }
    }
}

// ---------------------------------------------------------------- sorting: against std::sort

template <class T>
class VantrelSortTest : public testing::Test {};

using SortedTypes = testing::Types<std::int32_t, QString, TRecord>;
// Each typed test below runs once per listed type, with TypeParam standing for it.
TYPED_TEST_SUITE(VantrelSortTest, SortedTypes);

TYPED_TEST(VantrelSortTest, AscendingSortsLikeStdSort)
{
    for (const auto& input : SortInputs<TypeParam>()) {
        auto values = input;
        // b < a says that a belongs after b, which is ascending order. Writing it this way asks no
        // more of the type than operator<.
        Vantrel::TArrayUtils<TypeParam>::Sort(values, [](const TypeParam& a, const TypeParam& b) { return b < a; });
        ASSERT_EQ(values, Sorted(input)) << testing::PrintToString(input);
    }
}

TYPED_TEST(VantrelSortTest, DescendingSortsLikeStdSort)
{
    for (const auto& input : SortInputs<TypeParam>()) {
        auto values = input;
        Vantrel::TArrayUtils<TypeParam>::Sort(values, [](const TypeParam& a, const TypeParam& b) { return a < b; });
        auto expected = input;
        // The operands are swapped against the call above because std::sort asks whether a comes
        // before b. Both callbacks describe the same descending order.
        std::sort(expected.begin(), expected.end(), [](const TypeParam& a, const TypeParam& b) { return b < a; });
        ASSERT_EQ(values, expected) << testing::PrintToString(input);
    }
}

TEST(VantrelArrayUtils, SortByAPartialKeyKeepsEveryRecord)
{
    for (const auto& input : SortInputs<TRecord>()) {
        auto values = input;
        // Records with equal keys count as equal here and may end in either order, so no single
        // expected list exists.
        Vantrel::TArrayUtils<TRecord>::Sort(values, [](const TRecord& a, const TRecord& b) { return a.Key > b.Key; });
        // Checks the order by Key alone; the next line checks that whole records survived,
        // whatever their place among equals.
        ASSERT_TRUE(std::ranges::is_sorted(values, {}, &TRecord::Key)) << testing::PrintToString(input);
        ASSERT_EQ(Sorted(values), Sorted(input)) << testing::PrintToString(input);
    }
}

} // namespace
