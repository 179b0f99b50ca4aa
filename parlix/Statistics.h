#pragma once

#include "ChatModel.h"

namespace Parlix {

/// Recomputes every statistic of the loaded chat (ChatMessages and the Conversations cut from
/// them): period, growth buckets, heat map and the whole result set.
/// Large chats are cut into runs of messages that are analysed side by side.
void AnalizeDatabase(TChatState& state);
/// The same with `parts` runs side by side (the messages are cut into a few runs per part, at
/// most one per message); every result is the same for any number of parts.
void AnalizeDatabase(TChatState& state, std::size_t parts);

/// Whole seconds between two instants, from their millisecond counts.
std::int64_t WholeSecondsBetween(TDateTime a, TDateTime b);

/// The time-of-day slot of an hour: early morning (4-7), morning (8-10), afternoon (11-16),
/// evening (17-21), late night (22-3).
int TimeSlotOfHour(int hour);

} // namespace Parlix
