/*
 * Integer rectangle arithmetic on half-open edges: a width is Right minus Left, and rectangles
 * that merely share an edge do not overlap. The conversions to and from QRect keep that
 * convention.
 */
#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>

namespace Platform {

using TPoint = QPoint;

/// A rectangle as (Left, Top, Right, Bottom): Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(const TPoint& p) const
    {
        return p.x() >= Left && p.x() < Right && p.y() >= Top && p.y() < Bottom;
    }
    constexpr TPoint TopLeft() const { return TPoint(Left, Top); }
    constexpr TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    constexpr TRect Inflate(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    constexpr bool IntersectsWith(const TRect& r) const
    {
        // The comparisons are strict, so 0 to 10 and 10 to 20 do not intersect: the larger left,
        // 10, is not below the smaller right, 10.
        return std::max(Left, r.Left) < std::min(Right, r.Right) && std::max(Top, r.Top) < std::min(Bottom, r.Bottom);
    }
    constexpr TRect Intersect(const TRect& r) const
    {
        const TRect result{std::max(Left, r.Left), std::max(Top, r.Top), std::min(Right, r.Right), std::min(Bottom, r.Bottom)};
        // Without an overlap the edges would cross, so the result becomes the all-zero rectangle
        // and compares equal to TRect{}.
        return result.IsEmpty() ? TRect{} : result;
    }
    constexpr bool operator==(const TRect&) const = default;

    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    // QRect::right() is the last column inside, so the edge is built from the width: left 0 and
    // width 10 give Right 10, where right() would give 9.
    static TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
constexpr TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

} // namespace Platform
