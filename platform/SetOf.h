#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace Platform {

/// A set of the members of enumeration E, stored as a bitmask: bit n stands for member n.
/// Bits is the storage type; it must have a bit for every member.
template <class E, class Bits = std::uint32_t>
class TSet {
    static_assert(std::is_enum_v<E>, "TSet holds members of an enumeration");
    static_assert(std::is_unsigned_v<Bits>, "TSet stores its bits in an unsigned integer");

public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (const E member : members)
            FBits |= Bit(member);
    }
    static constexpr TSet FromBits(Bits bits)
    {
        TSet result;
        result.FBits = bits;
        return result;
    }

    constexpr Bits ToBits() const { return FBits; }
    constexpr bool Contains(E member) const { return (FBits & Bit(member)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }

    constexpr TSet& Include(E member)
    {
        FBits |= Bit(member);
        return *this;
    }
    constexpr TSet& Exclude(E member)
    {
        FBits &= static_cast<Bits>(~Bit(member));
        return *this;
    }

    constexpr TSet operator+(TSet other) const { return FromBits(FBits | other.FBits); }
    constexpr TSet operator-(TSet other) const { return FromBits(FBits & static_cast<Bits>(~other.FBits)); }
    constexpr TSet operator*(TSet other) const { return FromBits(FBits & other.FBits); }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr Bits Bit(E member) { return static_cast<Bits>(Bits{1} << static_cast<unsigned>(member)); }

    Bits FBits = 0;
};

} // namespace Platform
