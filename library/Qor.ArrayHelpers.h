#pragma once

#include "ValueRelationship.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace Qor {

namespace Detail {

/// The library's pseudo-random generator for shuffles, one per process.
inline std::mt19937_64& ShuffleGenerator()
{
    static std::mt19937_64 generator;
    return generator;
}

} // namespace Detail

/// Static operations on lists of any element type: building, searching, comparing, copying,
/// iterating, sorting, reordering, appending, inserting and deleting. Equality is the element
/// type's operator==. Indices and lengths are 32-bit; callers keep indices inside the list.
template <class T>
class TArrayUtils {
public:
    using TArrayIndexCallback = std::function<T(std::int32_t Index)>;
    using TArrayFindItemCallback = std::function<bool(const T& Item)>;
    using TArrayEachCallbackConst = std::function<void(const T& Item)>;
    using TArrayEachCallback = std::function<void(T& Item)>;
    /// LessThanValue when A sorts before B, EqualsValue when they are equal, GreaterThanValue
    /// when A sorts after B.
    using TArrayDualCallback = std::function<Platform::TValueRelationship(const T& A, const T& B)>;

    TArrayUtils() = delete;

    /// A new list of Length entries; entry i is Callback(i), called for i ascending from 0.
    static std::vector<T> Build(std::int32_t Length, const TArrayIndexCallback& Callback)
    {
        std::vector<T> result;
        result.reserve(static_cast<std::size_t>(Length));
        for (std::int32_t index = 0; index < Length; ++index)
            result.push_back(Callback(index));
        return result;
    }

    static bool Contains(const T& x, const std::vector<T>& Values)
    {
        return GetIndex(x, Values) != -1;
    }

    /// True when some entry of Values is contained in Search.
    static bool ContainsAny(const std::vector<T>& Search, const std::vector<T>& Values)
    {
        return std::ranges::any_of(Values, [&Search](const T& value) { return Contains(value, Search); });
    }

    /// True when Callback accepts some entry; asks no further after the first acceptance.
    static bool Contains(const std::vector<T>& Values, const TArrayFindItemCallback& Callback)
    {
        return GetIndex(Values, Callback) != -1;
    }

    /// True when both lists have the same length and equal entries at every index.
    static bool CheckEquality(const std::vector<T>& First, const std::vector<T>& Second)
    {
        return First == Second;
    }

    static std::vector<T> CreateCopy(const std::vector<T>& Source) { return Source; }

    static void CopyTo(const std::vector<T>& Source, std::vector<T>& Destination) { Destination = Source; }

    /// Index of the first entry equal to x; -1 when there is none.
    static std::int32_t GetIndex(const T& x, const std::vector<T>& Values)
    {
        return IndexOf(std::ranges::find(Values, x), Values);
    }

    /// Index of the first entry that Callback accepts; -1 when there is none.
    static std::int32_t GetIndex(const std::vector<T>& Values, const TArrayFindItemCallback& Callback)
    {
        return IndexOf(std::ranges::find_if(Values, std::cref(Callback)), Values);
    }

    /// Calls Callback for every entry in order, over the list as it was when the call began,
    /// so the callback may change the list itself.
    static void ForEach(const std::vector<T>& Values, const TArrayEachCallbackConst& Callback)
    {
        const std::vector<T> snapshot = Values;
        for (const T& item : snapshot)
            Callback(item);
    }

    /// Calls Callback with each entry in order so that it may change the entry: as many calls
    /// as the list had entries at the start, fewer when the callback shortens the list.
    static void ForEach(std::vector<T>& Values, const TArrayEachCallback& Callback)
    {
        const std::int32_t count = Count(Values);
        for (std::int32_t index = 0; index < count && index < Count(Values); ++index)
            Callback(Values[index]);
    }

    /// Sorts ascending by the element type's operator< (strings by code units, a proper
    /// prefix first).
    static void SortGeneric(std::vector<T>& Values) { Sort(Values, CompareByDefaultOrder); }

    /// Sorts the whole list in place with DoQuickSort; not stable.
    static void Sort(std::vector<T>& Values, const TArrayDualCallback& Callback)
    {
        DoQuickSort(Values, Callback, 0, Count(Values) - 1);
    }

    /// Sorts the entries Left to Right in place: a recursive quicksort around the middle entry.
    /// Only the answers LessThanValue and GreaterThanValue move the scans; any other answer
    /// counts as equal. Nothing happens when Left is not below Right.
    static void DoQuickSort(std::vector<T>& Values, const TArrayDualCallback& Callback,
                            std::int32_t Left, std::int32_t Right)
    {
        if (Left >= Right)
            return;
        const T pivot = Values[Left + (Right - Left) / 2];
        std::int32_t i = Left;
        std::int32_t j = Right;
        do {
            while (i <= Right && Callback(Values[i], pivot) == Platform::LessThanValue)
                ++i;
            while (j >= Left && Callback(Values[j], pivot) == Platform::GreaterThanValue)
                --j;
            if (i <= j) {
                std::swap(Values[i], Values[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // A callback that answers EqualsValue for the pivot makes at least one exchange, so both
        // parts are smaller than Left..Right. Another callback could hand back the whole range
        // unchanged and recurse forever; the second check of each part rules that out.
        if (Left < j && j < Right)
            DoQuickSort(Values, Callback, Left, j);
        if (i < Right && Left < i)
            DoQuickSort(Values, Callback, i, Right);
    }

    /// Reverses the order of the entries.
    static void Flip(std::vector<T>& Values) { std::ranges::reverse(Values); }

    /// Takes the entry at Source out and puts it at Destination; the entries between shift by
    /// one place toward Source.
    static void Move(std::vector<T>& Values, std::int32_t Source, std::int32_t Destination)
    {
        const auto at = [&Values](std::int32_t index) { return Values.begin() + index; };
        if (Source < Destination)
            std::rotate(at(Source), at(Source + 1), at(Destination + 1));
        else
            std::rotate(at(Destination), at(Source), at(Source + 1));
    }

    /// Exchanges the entries at Source and Destination.
    static void Switch(std::vector<T>& Values, std::int32_t Source, std::int32_t Destination)
    {
        std::swap(Values[Source], Values[Destination]);
    }

    /// Puts the whole list in a random order; lists of fewer than two entries stay as they are.
    static void Shuffle(std::vector<T>& Values) { DoFisherYatesShuffle(Values, 0, Count(Values) - 1); }

    /// Puts the entries Left to Right in a uniformly random order (Fisher-Yates), reseeding the
    /// library's generator from the clock first.
    static void DoFisherYatesShuffle(std::vector<T>& Values, std::int32_t Left, std::int32_t Right)
    {
        std::mt19937_64& generator = Detail::ShuffleGenerator();
        // Mixing in the generator's next value keeps two shuffles within one clock tick apart.
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        generator.seed(static_cast<std::uint64_t>(ticks) ^ generator());
        for (std::int32_t last = Right; last > Left; --last) {
            std::uniform_int_distribution<std::int32_t> offset(0, last - Left);
            std::swap(Values[last], Values[Left + offset(generator)]);
        }
    }

    /// Appends a default entry (empty string, 0, null); returns its index.
    static std::int32_t AddValue(std::vector<T>& Values) { return AddValue(T {}, Values); }

    /// Appends Value; returns its index.
    static std::int32_t AddValue(const T& Value, std::vector<T>& Values)
    {
        Values.push_back(Value);
        return Count(Values) - 1;
    }

    /// Appends the entries of Values to Destination in order; Values may be Destination itself.
    static void AddValues(const std::vector<T>& Values, std::vector<T>& Destination)
    {
        const std::int32_t count = Count(Values);
        for (std::int32_t index = 0; index < count; ++index)
            Destination.push_back(Values[index]);
    }

    /// Appends Value unless the list contains it already; returns its index, or -1 when the
    /// list was left unchanged.
    static std::int32_t AddValueUnique(const T& Value, std::vector<T>& Values)
    {
        return Contains(Value, Values) ? -1 : AddValue(Value, Values);
    }

    /// A new list: the entries of Primary, then those of Secondary.
    static std::vector<T> Concat(const std::vector<T>& Primary, const std::vector<T>& Secondary)
    {
        std::vector<T> result;
        result.reserve(Primary.size() + Secondary.size());
        AddValues(Primary, result);
        AddValues(Secondary, result);
        return result;
    }

    /// Grows the list by one at Index (0 to the length): the entries from Index on move up one
    /// place, so the entry at Index now stands twice; at the end a default entry is appended.
    static void Insert(std::int32_t Index, std::vector<T>& Values)
    {
        Insert(Index, Index < Count(Values) ? Values[Index] : T {}, Values);
    }

    /// Puts Value at Index (0 to the length); the entries from Index on move up one place.
    static void Insert(std::int32_t Index, const T& Value, std::vector<T>& Values)
    {
        Values.insert(Values.begin() + Index, Value);
    }

    /// Removes the entry at Index; the index -1 (nothing found) changes nothing.
    static void Delete(std::int32_t Index, std::vector<T>& Values)
    {
        if (Index != -1)
            Values.erase(Values.begin() + Index);
    }

    /// Removes the first entry equal to Value, if any.
    static void DeleteValue(const T& Value, std::vector<T>& Values) { Delete(GetIndex(Value, Values), Values); }

    /// Resizes the list; new entries are default, entries beyond Length are dropped.
    static void SetLength(std::int32_t Length, std::vector<T>& Values)
    {
        Values.resize(static_cast<std::size_t>(Length));
    }

    static std::int32_t Count(const std::vector<T>& Values) { return static_cast<std::int32_t>(Values.size()); }

private:
    static Platform::TValueRelationship CompareByDefaultOrder(const T& A, const T& B)
    {
        if (A < B)
            return Platform::LessThanValue;
        if (B < A)
            return Platform::GreaterThanValue;
        return Platform::EqualsValue;
    }

    static std::int32_t IndexOf(typename std::vector<T>::const_iterator position, const std::vector<T>& Values)
    {
        return position == Values.end() ? -1 : static_cast<std::int32_t>(position - Values.begin());
    }
};

} // namespace Qor
