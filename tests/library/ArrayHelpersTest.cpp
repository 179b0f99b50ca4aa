/*
 * Exercises the static helpers of Qor::TArrayUtils on plain std::vector lists, from building and
 * searching through reordering and resizing to sorting and shuffling. Tests are largely
 * table-driven: a local Case lists inputs and expected results, and where a helper works in place
 * the loop first copies the input, because the table is const. Sorting is tested first with fixed
 * cases and then, for several entry types, against std::sort on the lists from SortInputs, with
 * Sign as the usual comparison. Where the outcome is random or the order is open, the tests
 * compare sorted copies or collect the distinct results in a set.
 */
#include "Qor.ArrayHelpers.h"
#include "SortTestLists.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace SortTestLists;
using Strings = std::vector<QString>;
using Ints = std::vector<std::int32_t>;
using StringUtils = Qor::TArrayUtils<QString>;
using IntUtils = Qor::TArrayUtils<std::int32_t>;

// Derives a three-way answer from operator< alone, so it suits any entry type that has one;
// entries of which neither is less count as equal. Sign(3, 1) finds 3 < 1 false and 1 < 3 true and
// answers GreaterThanValue. Callers get a descending order by swapping the arguments.
template <class T>
Platform::TValueRelationship Sign(const T& a, const T& b)
{
    return a < b ? Platform::LessThanValue : (b < a ? Platform::GreaterThanValue : Platform::EqualsValue);
}

// ---------------------------------------------------------------- building and searching

TEST(QorArrayUtils, BuildCallsTheCallbackForEachIndexInOrder)
{
    struct Case {
        std::int32_t length;
        Strings expected;
    };
    const Case cases[] = {
        { 3, { "w0", "w1", "w2" } },
        { 1, { "w0" } },
        { 0, {} },
    };
    for (const Case& c : cases) {
        // Records the indices passed to the callback, since the built list alone would not reveal
        // an extra call whose result was dropped.
        Ints calls;
        const Strings built = StringUtils::Build(c.length, [&calls](std::int32_t index) {
            calls.push_back(index);
            return "w" + QString::number(index);
        });
        EXPECT_EQ(built, c.expected) << "length " << c.length;
        // For length 3 this becomes 0, 1, 2. For length 0 it stays empty, which demands that the
        // callback is not called at all.
        Ints ascending(static_cast<std::size_t>(c.length));
        std::iota(ascending.begin(), ascending.end(), 0);
        EXPECT_EQ(calls, ascending) << "length " << c.length;
    }
}

TEST(QorArrayUtils, GetIndexAndContainsFindTheFirstEqualEntry)
{
    struct Case {
        QString x;
        Strings values;
        // Serves both checks below: -1 stands for an absent entry, so Contains must be true
        // exactly when this is not -1.
        std::int32_t index;
    };
    const Case cases[] = {
        { "a", { "b", "a", "c", "a" }, 1 }, // occurs twice: the first counts
        { "c", { "b", "a", "c", "a" }, 2 },
        { "z", { "b", "a", "c", "a" }, -1 },
        { "A", { "b", "a", "c", "a" }, -1 }, // case-sensitive
        { "a", { "ab", "a" }, 1 },           // whole entries only
        { "", { "a", "" }, 1 },
        { "a", {}, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtils::GetIndex(c.x, c.values), c.index) << c.x.toStdString();
        EXPECT_EQ(StringUtils::Contains(c.x, c.values), c.index != -1) << c.x.toStdString();
    }
}

TEST(QorArrayUtils, CallbackSearchStopsAtTheFirstAcceptedEntry)
{
    struct Case {
        Ints values;
        std::int32_t index;
        // The entries the callback must have been shown, in order. In { 1, 4, 6, 3 } the search
        // ends at 4, so 6 is not asked about although it is even too; without a match every entry
        // is asked.
        Ints asked;
    };
    const auto isEven = [](std::int32_t value) { return value % 2 == 0; };
    const Case cases[] = {
        { { 1, 4, 6, 3 }, 1, { 1, 4 } },
        { { 2 }, 0, { 2 } },
        { { 1, 3, 5 }, -1, { 1, 3, 5 } },
        { {}, -1, {} },
    };
    for (const Case& c : cases) {
        Ints asked;
        // Wraps isEven to log each question. The Contains check further down takes the bare
        // isEven, so only the calls made by GetIndex are held against the expected log.
        const auto recordingIsEven = [&](const std::int32_t& value) {
            asked.push_back(value);
            return isEven(value);
        };
        EXPECT_EQ(IntUtils::GetIndex(c.values, recordingIsEven), c.index);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(IntUtils::Contains(c.values, isEven), c.index != -1);
    }
}

TEST(QorArrayUtils, ContainsAnyLooksForEntriesOfValuesInSearch)
{
    struct Case {
        Strings search;
        Strings values;
        bool expected;
    };
    // One common entry is enough for true, wherever it stands in either list. An empty list on
    // either side gives false, and "B" does not match "b".
    const Case cases[] = {
        { { "a", "b" }, { "x", "b" }, true },
        { { "a", "b" }, { "x", "y" }, false },
        { { "a", "b" }, { "B" }, false },
        { { "a", "b" }, {}, false },
        { {}, { "a" }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::ContainsAny(c.search, c.values), c.expected) << testing::PrintToString(c.values);
}

TEST(QorArrayUtils, CheckEqualityComparesLengthAndEveryEntry)
{
    struct Case {
        Strings first;
        Strings second;
        bool expected;
    };
    // The unequal lengths appear both ways round, because a comparison that walked only the first
    // list would take { "a" } and { "a", "b" } for equal. Order and letter case count as well.
    const Case cases[] = {
        { { "a", "b" }, { "a", "b" }, true },
        { {}, {}, true },
        { { "a", "b" }, { "b", "a" }, false },
        { { "a", "b" }, { "a", "B" }, false },
        { { "a", "b" }, { "a" }, false },
        { { "a" }, { "a", "b" }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::CheckEquality(c.first, c.second), c.expected)
            << testing::PrintToString(c.first) << " vs " << testing::PrintToString(c.second);
}

// ---------------------------------------------------------------- copying and iterating

TEST(QorArrayUtils, CopiesAreIndependentOfTheirSource)
{
    const Strings source { "a", "b" };

    Strings copy = StringUtils::CreateCopy(source);
    // Changes an entry and then the length of the copy, so that sharing of either with the source
    // would show in the final comparison.
    copy[0] = "changed";
    StringUtils::AddValue("c", copy);

    // Starts longer than the source on purpose: CopyTo has to replace the old content and also
    // drop the surplus third entry.
    Strings destination { "old", "older", "oldest" };
    StringUtils::CopyTo(source, destination);
    EXPECT_EQ(destination, source);
    // Comes after the equality check above, because from here on the destination must differ from
    // the source without affecting it.
    destination[1] = "changed";

    EXPECT_EQ(source, (Strings { "a", "b" }));
    EXPECT_EQ(copy, (Strings { "changed", "b", "c" }));
}

TEST(QorArrayUtils, ConstantForEachWalksTheListAsItWasAtTheStart)
{
    Strings values { "a", "b", "c" };
    Strings seen;
    // std::as_const selects the overload for constant lists, while the callback still changes the
    // same vector through its own reference. Appending may move the storage in the middle of the
    // walk, so the walk has to rest on a copy made at the start.
    StringUtils::ForEach(std::as_const(values), [&](const QString& item) {
        seen.push_back(item);
        values.push_back(item + item); // the walk must not see these
        values[0] = "changed";
    });
    EXPECT_EQ(seen, (Strings { "a", "b", "c" }));
    EXPECT_EQ(values, (Strings { "changed", "b", "c", "aa", "bb", "cc" }));
}

TEST(QorArrayUtils, VariableForEachLetsTheCallbackChangeEntries)
{
    struct Case {
        const char* what;
        // Gets the list besides the entry, so a case can resize the list while it is being walked.
        // The entry is a reference into that list, which is why the growing case adds 10 before it
        // calls push_back: growth may move the entries and leave the reference dangling.
        std::function<void(Ints& list, std::int32_t& item)> callback;
        Ints expected;
        // Tells how far the walk went. Zeros appended on the way are not visited, so growing still
        // makes 3 calls; emptying the list ends the walk after the first.
        std::int32_t calls;
    };
    const Case cases[] = {
        { "doubling", [](Ints&, std::int32_t& item) { item *= 2; }, { 2, 4, 6 }, 3 },
        { "growing the list", [](Ints& list, std::int32_t& item) { item += 10; list.push_back(0); },
          { 11, 12, 13, 0, 0, 0 }, 3 },
        { "emptying the list", [](Ints& list, std::int32_t&) { list.clear(); }, {}, 1 },
    };
    for (const Case& c : cases) {
        Ints values { 1, 2, 3 };
        std::int32_t calls = 0;
        IntUtils::ForEach(values, [&](std::int32_t& item) {
            ++calls;
            c.callback(values, item);
        });
        EXPECT_EQ(values, c.expected) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

// ---------------------------------------------------------------- reordering

TEST(QorArrayUtils, ReorderingOperations)
{
    struct Case {
        const char* what;
        std::function<void(Strings&)> apply;
        Strings input;
        Strings expected;
    };
    // Move takes the entry out and puts it back so that it ends up at the target index, and the
    // entries between shift by one place: moving 0 to 2 in a, b, c, d gives b, c, a, d. Equal
    // indices leave the list as it is for both Move and Switch. Flip keeps the middle entry of an
    // odd length in place.
    const Case cases[] = {
        { "Move 0 -> 2", [](Strings& v) { StringUtils::Move(v, 0, 2); }, { "a", "b", "c", "d" }, { "b", "c", "a", "d" } },
        { "Move 3 -> 1", [](Strings& v) { StringUtils::Move(v, 3, 1); }, { "a", "b", "c", "d" }, { "a", "d", "b", "c" } },
        { "Move 0 -> 3", [](Strings& v) { StringUtils::Move(v, 0, 3); }, { "a", "b", "c", "d" }, { "b", "c", "d", "a" } },
        { "Move 3 -> 0", [](Strings& v) { StringUtils::Move(v, 3, 0); }, { "a", "b", "c", "d" }, { "d", "a", "b", "c" } },
        { "Move 2 -> 2", [](Strings& v) { StringUtils::Move(v, 2, 2); }, { "a", "b", "c", "d" }, { "a", "b", "c", "d" } },
        { "Switch 0, 2", [](Strings& v) { StringUtils::Switch(v, 0, 2); }, { "a", "b", "c" }, { "c", "b", "a" } },
        { "Switch 1, 1", [](Strings& v) { StringUtils::Switch(v, 1, 1); }, { "a", "b", "c" }, { "a", "b", "c" } },
        { "Flip three", [](Strings& v) { StringUtils::Flip(v); }, { "a", "b", "c" }, { "c", "b", "a" } },
        { "Flip two", [](Strings& v) { StringUtils::Flip(v); }, { "a", "b" }, { "b", "a" } },
        { "Flip one", [](Strings& v) { StringUtils::Flip(v); }, { "a" }, { "a" } },
        { "Flip none", [](Strings& v) { StringUtils::Flip(v); }, {}, {} },
    };
    for (const Case& c : cases) {
        Strings values = c.input;
        c.apply(values);
        EXPECT_EQ(values, c.expected) << c.what;
    }
}

// ---------------------------------------------------------------- growing and shrinking

TEST(QorArrayUtils, InsertMakesRoomAtIndex)
{
    struct Case {
        std::int32_t index;
        std::optional<QString> value; // none: the entry at index stays and stands twice
        Strings input;
        Strings expected;
    };
    // An index equal to the length is allowed and appends. Without a value there is then no entry
    // to repeat, so the new place holds a default string; at index 1 of a, b, c the "b" is
    // repeated instead.
    const Case cases[] = {
        { 1, "x", { "a", "b", "c" }, { "a", "x", "b", "c" } },
        { 1, std::nullopt, { "a", "b", "c" }, { "a", "b", "b", "c" } },
        { 3, "x", { "a", "b", "c" }, { "a", "b", "c", "x" } },
        { 3, std::nullopt, { "a", "b", "c" }, { "a", "b", "c", "" } },
        { 0, "x", { "a" }, { "x", "a" } },
        { 0, std::nullopt, { "a" }, { "a", "a" } },
        { 0, std::nullopt, {}, { "" } },
        { 0, "x", {}, { "x" } },
    };
    for (const Case& c : cases) {
        Strings values = c.input;
        // The two overloads differ in whether the new place is overwritten, so an absent value has
        // to select the shorter call rather than pass an empty string.
        if (c.value)
            StringUtils::Insert(c.index, *c.value, values);
        else
            StringUtils::Insert(c.index, values);
        EXPECT_EQ(values, c.expected) << "index " << c.index << " into " << testing::PrintToString(c.input);
    }
}

TEST(QorArrayUtils, InsertOfAnEntryOfTheListItself)
{
    Strings values { "a", "b", "c" };
    // The value comes from the very list that is about to shift. Once room is made at 0, index 2
    // holds the former "b", so Insert has to secure "c" before it moves anything.
    StringUtils::Insert(0, values[2], values);
    EXPECT_EQ(values, (Strings { "c", "a", "b", "c" }));
}

TEST(QorArrayUtils, DeletingOperations)
{
    struct Case {
        const char* what;
        std::function<void(Strings&)> apply;
        Strings input;
        Strings expected;
    };
    // Delete accepts -1 and does nothing, which fits the answer GetIndex gives for an absent
    // entry. DeleteValue removes just the first match, so b, a, c, a keeps its last "a". SetLength
    // cuts at the end or fills up with default entries.
    const Case cases[] = {
        { "Delete -1", [](Strings& v) { StringUtils::Delete(-1, v); }, { "a", "b" }, { "a", "b" } },
        { "Delete 0", [](Strings& v) { StringUtils::Delete(0, v); }, { "a", "b" }, { "b" } },
        { "Delete 1", [](Strings& v) { StringUtils::Delete(1, v); }, { "a", "b" }, { "a" } },
        { "DeleteValue of a twice-present entry", [](Strings& v) { StringUtils::DeleteValue("a", v); },
          { "b", "a", "c", "a" }, { "b", "c", "a" } },
        { "DeleteValue of an absent entry", [](Strings& v) { StringUtils::DeleteValue("A", v); },
          { "b", "a" }, { "b", "a" } },
        { "DeleteValue of an entry of the list itself", [](Strings& v) { StringUtils::DeleteValue(v[0], v); },
          { "a", "b", "a" }, { "b", "a" } },
        { "SetLength longer", [](Strings& v) { StringUtils::SetLength(4, v); }, { "a", "b" }, { "a", "b", "", "" } },
        { "SetLength shorter", [](Strings& v) { StringUtils::SetLength(1, v); }, { "a", "b" }, { "a" } },
        { "SetLength 0", [](Strings& v) { StringUtils::SetLength(0, v); }, { "a", "b" }, {} },
    };
    for (const Case& c : cases) {
        Strings values = c.input;
        c.apply(values);
        EXPECT_EQ(values, c.expected) << c.what;
    }
}

TEST(QorArrayUtils, AddValueAppendsAndAnswersTheNewIndex)
{
    struct Case {
        const char* what;
        std::function<std::int32_t(Strings&)> add;
        Strings input;
        // The expected answer is the length before the call, which is the index of the appended
        // entry. AddValueUnique answers -1 when the entry is already there and leaves the list
        // alone.
        std::int32_t index;
        Strings expected;
    };
    const Case cases[] = {
        { "AddValue", [](Strings& v) { return StringUtils::AddValue("x", v); }, { "a", "b" }, 2, { "a", "b", "x" } },
        { "AddValue to empty", [](Strings& v) { return StringUtils::AddValue("x", v); }, {}, 0, { "x" } },
        { "AddValue of a default", [](Strings& v) { return StringUtils::AddValue(v); }, { "a" }, 1, { "a", "" } },
        { "AddValueUnique of a present entry", [](Strings& v) { return StringUtils::AddValueUnique("b", v); },
          { "a", "b" }, -1, { "a", "b" } },
        { "AddValueUnique of a new entry", [](Strings& v) { return StringUtils::AddValueUnique("c", v); },
          { "a", "b" }, 2, { "a", "b", "c" } },
        { "AddValueUnique is case-sensitive", [](Strings& v) { return StringUtils::AddValueUnique("B", v); },
          { "a", "b" }, 2, { "a", "b", "B" } },
    };
    for (const Case& c : cases) {
        Strings values = c.input;
        // The call to add changes values, so this line has to come before the two checks that look
        // at the list and its count.
        EXPECT_EQ(c.add(values), c.index) << c.what;
        EXPECT_EQ(values, c.expected) << c.what;
        EXPECT_EQ(StringUtils::Count(values), static_cast<std::int32_t>(c.expected.size())) << c.what;
    }
}

TEST(QorArrayUtils, AddValuesAndConcatAppendInOrder)
{
    struct Case {
        Strings first;
        Strings second;
        Strings expected;
    };
    const Case cases[] = {
        { { "a" }, { "b", "c" }, { "a", "b", "c" } },
        { {}, { "b", "c" }, { "b", "c" } },
        { { "a" }, {}, { "a" } },
        { {}, {}, {} },
    };
    for (const Case& c : cases) {
        const Strings first = c.first;
        const Strings second = c.second;
        Strings joined = StringUtils::Concat(first, second);
        EXPECT_EQ(joined, c.expected);
        // Growing the joined list must not reach back into either input; the next two checks
        // compare both with the untouched table entries.
        StringUtils::AddValue("more", joined);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);

        // AddValues must give the same result as Concat, but by extending its second argument, so
        // it starts from a fresh copy of the first list.
        Strings destination = c.first;
        StringUtils::AddValues(second, destination);
        EXPECT_EQ(destination, c.expected);
    }
}

TEST(QorArrayUtils, AddValuesOfAListToItselfDoublesIt)
{
    Strings values { "a", "b" };
    // Source and destination are one vector, so the source grows while it is read. The number of
    // entries to append must be settled beforehand, as a loop that kept asking for the current
    // length would not end, and references into the list may not outlive a reallocation.
    StringUtils::AddValues(values, values);
    EXPECT_EQ(values, (Strings { "a", "b", "a", "b" }));
}

// ---------------------------------------------------------------- sorting: fixed cases

TEST(QorArrayUtils, SortGenericOrdersStringsByCodeUnits)
{
    struct Case {
        Strings input;
        Strings expected;
    };
    // Code unit order knows no language rules: "B" (0x42) comes before "a" (0x61), and U+00E9
    // comes after "f" (0x66) instead of next to "e".
    const Case cases[] = {
        { { "b", "ab", "a", "B" }, { "B", "a", "ab", "b" } },
        { { "ab", "a", "" }, { "", "a", "ab" } },          // a proper prefix first
        { { "b", "a", "b", "a" }, { "a", "a", "b", "b" } }, // duplicates
        // U+1F600 is stored as the surrogates D83D DE00, which come before U+FFFD
        { { QString::fromUtf8("\uFFFD"), QString::fromUtf8("\U0001F600"), "z" },
          { "z", QString::fromUtf8("\U0001F600"), QString::fromUtf8("\uFFFD") } },
        { { QString::fromUtf8("\u00E9"), "e", "f" }, { "e", "f", QString::fromUtf8("\u00E9") } },
        { {}, {} },
    };
    for (const Case& c : cases) {
        Strings values = c.input;
        StringUtils::SortGeneric(values);
        EXPECT_EQ(values, c.expected) << testing::PrintToString(c.input);
    }
}

TEST(QorArrayUtils, SortFollowsTheCallback)
{
    struct Case {
        const char* what;
        IntUtils::TArrayDualCallback callback;
        Ints input;
        Ints expected;
    };
    // By last digit, 30, 21, 5, 19 have the keys 0, 1, 5, 9. With doubled answers nothing counts
    // as less or greater, and yet 3 and 2 change places: entries that compare as equal may be
    // exchanged, so callers cannot rely on a stable sort.
    const Case cases[] = {
        { "ascending", Sign<std::int32_t>, { 3, 1, 2 }, { 1, 2, 3 } },
        { "descending", [](std::int32_t a, std::int32_t b) { return Sign(b, a); }, { 3, 1, 2 }, { 3, 2, 1 } },
        { "by last digit", [](std::int32_t a, std::int32_t b) { return Sign(a % 10, b % 10); },
          { 19, 21, 5, 30 }, { 30, 21, 5, 19 } },
        // only exactly -1 and 1 move entries; 2 and -2 count as equal
        { "doubled answers", [](std::int32_t a, std::int32_t b) { return 2 * Sign(a, b); }, { 3, 1, 2 }, { 2, 1, 3 } },
        { "single entry", Sign<std::int32_t>, { 7 }, { 7 } },
        { "empty", Sign<std::int32_t>, {}, {} },
    };
    for (const Case& c : cases) {
        Ints values = c.input;
        IntUtils::Sort(values, c.callback);
        EXPECT_EQ(values, c.expected) << c.what;
    }
}

TEST(QorArrayUtils, DoQuickSortTouchesOnlyItsRange)
{
    struct Case {
        std::int32_t left;
        std::int32_t right;
        Ints input;
        Ints expected;
    };
    // Both bounds are inclusive. The range 1..3 of 5, 4, 3, 2, 1 covers 4, 3, 2, which becomes 2,
    // 3, 4 while the outer 5 and 1 stay.
    const Case cases[] = {
        { 1, 3, { 5, 4, 3, 2, 1 }, { 5, 2, 3, 4, 1 } },
        { 0, 1, { 5, 4, 3 }, { 4, 5, 3 } },
        { 2, 2, { 3, 2, 1 }, { 3, 2, 1 } },
        { 2, 0, { 3, 2, 1 }, { 3, 2, 1 } }, // Left beyond Right: nothing to do
        { 0, -1, {}, {} },
    };
    for (const Case& c : cases) {
        Ints values = c.input;
        std::int32_t calls = 0;
        IntUtils::DoQuickSort(values, [&calls](std::int32_t a, std::int32_t b) { ++calls; return Sign(a, b); },
                              c.left, c.right);
        EXPECT_EQ(values, c.expected) << c.left << ".." << c.right;
        // A range of one entry or none must not even ask the callback. For 0..-1 on the empty list
        // there would be no entry to hand to it.
        if (c.left >= c.right) {
            EXPECT_EQ(calls, 0) << c.left << ".." << c.right;
        }
    }
}

// A callback that is no order must neither hang the sort nor make it read outside the list
// (the tests build with bounds-checked vectors); the entries stay the same, in some order.
TEST(QorArrayUtils, SortWithACallbackThatIsNoOrderEndsWithTheSameEntries)
{
    // The fixed seed makes the engine deliver the same sequence in every run. It feeds both the
    // test lists and the "random" callback, which holds it by reference, so it has to be declared
    // before the table and outlive it.
    std::mt19937 random(7);
    struct Case {
        const char* what;
        IntUtils::TArrayDualCallback callback;
    };
    const Case cases[] = {
        { "always less", [](std::int32_t, std::int32_t) { return Platform::LessThanValue; } },
        { "always greater", [](std::int32_t, std::int32_t) { return Platform::GreaterThanValue; } },
        { "always equal", [](std::int32_t, std::int32_t) { return Platform::EqualsValue; } },
        { "never equal", [](std::int32_t a, std::int32_t b) { return a <= b ? Platform::LessThanValue : Platform::GreaterThanValue; } },
        { "greater for equal", [](std::int32_t a, std::int32_t b) { return a == b ? Platform::GreaterThanValue : Sign(a, b); } },
        { "random", [&random](std::int32_t, std::int32_t) { return std::uniform_int_distribution<std::int32_t>(-1, 1)(random); } },
    };
    for (const Case& c : cases) {
        for (const std::int32_t length : { 2, 3, 10, 101, 500 }) {
            Ints values = RandomSmallInts(random, length);
            const Ints original = values;
            IntUtils::Sort(values, c.callback);
            // With such callbacks the final order is unspecified, so both sides are sorted before
            // the comparison. A lost, doubled or foreign entry would still show.
            EXPECT_EQ(Sorted(values), Sorted(original)) << c.what << ", length " << length;
        }
    }
}

// ---------------------------------------------------------------- sorting: against std::sort

template <class T>
class QorSortTest : public testing::Test {};

using SortedTypes = testing::Types<std::int32_t, QString, TRecord>;
// Runs each TYPED_TEST of this suite once per listed type. A type added to the list needs an
// operator< that ranks any two entries that are not ==; otherwise ties could come out in a
// different order than from std::sort and fail the comparison of whole lists.
TYPED_TEST_SUITE(QorSortTest, SortedTypes);

TYPED_TEST(QorSortTest, SortGenericSortsLikeStdSort)
{
    for (const auto& input : SortInputs<TypeParam>()) {
        auto values = input;
        Qor::TArrayUtils<TypeParam>::SortGeneric(values);
        // ASSERT leaves the test at the first list that fails, and the message prints that input.
        ASSERT_EQ(values, Sorted(input)) << testing::PrintToString(input);
    }
}

TYPED_TEST(QorSortTest, SortDescendingSortsLikeStdSort)
{
    for (const auto& input : SortInputs<TypeParam>()) {
        auto values = input;
        // Swapped arguments turn the ascending answer round: for 1 and 3, Sign(3, 1) is
        // GreaterThanValue, so 3 goes first. The std::sort predicate below expresses the same
        // order as b < a.
        Qor::TArrayUtils<TypeParam>::Sort(values, [](const TypeParam& a, const TypeParam& b) { return Sign(b, a); });
        auto expected = input;
        std::sort(expected.begin(), expected.end(), [](const TypeParam& a, const TypeParam& b) { return b < a; });
        ASSERT_EQ(values, expected) << testing::PrintToString(input);
    }
}

TEST(QorArrayUtils, SortByAPartialKeyKeepsEveryRecord)
{
    for (const auto& input : SortInputs<TRecord>()) {
        auto values = input;
        // Looks at Key alone, so records with equal keys may end in any order and a comparison
        // with one fixed list would be too strict. The test therefore checks separately that the
        // keys ascend and that the set of records is unchanged.
        Qor::TArrayUtils<TRecord>::Sort(values, [](const TRecord& a, const TRecord& b) { return Sign(a.Key, b.Key); });
        ASSERT_TRUE(std::ranges::is_sorted(values, {}, &TRecord::Key)) << testing::PrintToString(input);
        ASSERT_EQ(Sorted(values), Sorted(input)) << testing::PrintToString(input);
    }
}

// ---------------------------------------------------------------- shuffling

TEST(QorArrayUtils, ShuffleKeepsTheEntries)
{
    for (const std::int32_t length : { 0, 1, 2, 3, 10, 1000 }) {
        Ints values(static_cast<std::size_t>(length));
        std::iota(values.begin(), values.end(), 0);
        // Already ascending, so it can be compared directly with the sorted result.
        const Ints original = values;
        IntUtils::Shuffle(values);
        EXPECT_EQ(Sorted(values), original) << "length " << length;
    }
}

TEST(QorArrayUtils, ShuffleReachesEveryOrder)
{
    std::set<Strings> orders;
    for (int round = 0; round < 600; ++round) {
        Strings values { "a", "b", "c" };
        StringUtils::Shuffle(values);
        orders.insert(values);
    }
    // Three entries have 3! = 6 orders. An even shuffle misses a given one in all 600 rounds with
    // probability (5/6)^600, roughly 1 in 10^47, so a failure points to the shuffle and not to bad
    // luck.
    EXPECT_EQ(orders.size(), 6u);
}

TEST(QorArrayUtils, DoFisherYatesShuffleTouchesOnlyItsRange)
{
    std::set<Ints> middles;
    for (int round = 0; round < 1000; ++round) {
        Ints values { 0, 1, 2, 3, 4, 5 };
        // Both bounds are inclusive: indices 1 to 4 are shuffled, while the first and last entry
        // must keep their places.
        IntUtils::DoFisherYatesShuffle(values, 1, 4);
        EXPECT_EQ(values.front(), 0);
        EXPECT_EQ(values.back(), 5);
        // Cuts off the two fixed ends, so the set counts only the orders of the four inner
        // entries, of which there are 4! = 24.
        middles.insert(Ints(values.begin() + 1, values.end() - 1));
    }
    EXPECT_EQ(middles.size(), 24u); // every order of 1..4 occurs
}

} // namespace
