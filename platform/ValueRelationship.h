#pragma once

#include <cstdint>

namespace Platform {

/// The answer of a three-way comparison: how the first value relates to the second.
using TValueRelationship = std::int32_t;

constexpr TValueRelationship LessThanValue = -1;
constexpr TValueRelationship EqualsValue = 0;
constexpr TValueRelationship GreaterThanValue = 1;

} // namespace Platform
