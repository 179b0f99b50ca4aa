#pragma once

#include "ChatModel.h"

namespace Parlix {

/// Recomputes every statistic of the loaded chat (ChatMessages and the Conversations cut from
/// them): period, growth buckets, heat map and the whole result set.
void AnalizeDatabase(TChatState& state);

/// Whole seconds between two instants, from their millisecond counts.
std::int64_t WholeSecondsBetween(TDateTime a, TDateTime b);

/// The time-of-day slot of an hour: early morning (4-7), morning (8-10), afternoon (11-16),
/// evening (17-21), late night (22-3).
int TimeSlotOfHour(int hour);

} // namespace Parlix
