#pragma once

#include "Qor.ArrayHelpers.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Vantrel {

/// The framework's list operations: the library's set without the callback searches, copies,
/// flipping, shuffling and unique appending, and with a sort whose callback answers whether
/// A sorts after B.
template <class T>
class TArrayUtils : private Qor::TArrayUtils<T> {
    using Base = Qor::TArrayUtils<T>;

public:
    using typename Base::TArrayIndexCallback;
    using typename Base::TArrayEachCallbackConst;
    using typename Base::TArrayEachCallback;
    /// True when A sorts after B.
    using TArrayDualCallback = std::function<bool(const T& A, const T& B)>;

    using Base::Build;
    using Base::CheckEquality;
    using Base::ForEach;
    using Base::Move;
    using Base::Switch;
    using Base::AddValue;
    using Base::AddValues;
    using Base::Concat;
    using Base::Insert;
    using Base::Delete;
    using Base::SetLength;
    using Base::Count;

    static bool Contains(const T& x, const std::vector<T>& Values) { return Base::Contains(x, Values); }

    /// Index of the first entry equal to x; -1 when there is none.
    static std::int32_t GetIndex(const T& x, const std::vector<T>& Values) { return Base::GetIndex(x, Values); }

    /// Removes the first entry equal to Element, if any.
    static void DeleteElement(const T& Element, std::vector<T>& Values) { Base::DeleteValue(Element, Values); }

    /// Sorts in place so that no entry sorts after a later one: an iterative quicksort around
    /// the middle entry of each range, the ranges still to sort kept on a stack. Not stable.
    static void Sort(std::vector<T>& Values, const TArrayDualCallback& Callback)
    {
        if (Count(Values) < 2)
            return;
        std::vector<TRange> pending { { 0, Count(Values) - 1 } };
        while (!pending.empty()) {
            const TRange whole = pending.back();
            pending.pop_back();
            const auto [lower, upper] = Partition(Values, Callback, whole);
            // A strict order makes at least one exchange, so both parts are smaller than the
            // whole. Another callback could hand back the whole range unchanged and loop forever;
            // pushing only smaller parts rules that out.
            if (lower.Left < lower.Right && lower.Right < whole.Right)
                pending.push_back(lower);
            if (upper.Left < upper.Right && whole.Left < upper.Left)
                pending.push_back(upper);
        }
    }

private:
    /// The entries Left to Right of a list.
    struct TRange {
        std::int32_t Left;
        std::int32_t Right;
    };

    /// Splits Range around its middle entry into a lower and an upper part; entries between
    /// the parts are in their final place.
    static std::pair<TRange, TRange> Partition(std::vector<T>& Values, const TArrayDualCallback& Callback,
                                               const TRange Range)
    {
        const T pivot = Values[Range.Left + (Range.Right - Range.Left) / 2];
        std::int32_t i = Range.Left;
        std::int32_t j = Range.Right;
        while (j >= i) {
            // With a strict order the scans stop at the pivot or at an exchanged entry, inside
            // the range; the bounds only hold back callbacks that are no strict order.
            while (i <= Range.Right && Callback(pivot, Values[i]))
                ++i;
            while (j >= Range.Left && Callback(Values[j], pivot))
                --j;
            if (j >= i) {
                std::swap(Values[i], Values[j]);
                ++i;
                --j;
            }
        }
        return { { Range.Left, j }, { i, Range.Right } };
    }
};

} // namespace Vantrel
