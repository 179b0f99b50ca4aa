#pragma once

#include <cstdint>

namespace Ravel {

struct TMainUnit;

inline constexpr std::int32_t UninstallStepCount = 3;

/// Runs step 1 (shortcuts and the user-model registration), 2 (install and data folders) or 3
/// (the registry record); any other number does nothing. A failure inside a step sets
/// UninstallFailed and ends that step; after step 3, UninstallSucceeded is set when no step
/// failed.
void RunUninstallStep(TMainUnit& Unit, std::int32_t Step);

/// Step 1: the Start-menu and desktop shortcuts the installer made and, when the report asks
/// for it, the user-model registration. Raises when a shortcut or the registration cannot be
/// removed.
void RemoveShortcuts(const TMainUnit& Unit);

/// Step 2: the install folder and, unless kept, the data folder, each when it exists. Raises
/// when a path is rejected (the data folder is then left alone); entries that cannot be
/// deleted stay without a failure.
void RemoveFolders(const TMainUnit& Unit);

/// Step 3: deletes the report's registry key with its subkeys from the report's hive (the
/// current user's for an empty or unknown hive name). Nothing for an empty record. A record
/// naming a key shared by all applications ("Software", its "Classes", the uninstall list and
/// the like, in any case) is left in place, written to standard error, and raises. A key that
/// is missing or cannot be deleted is no failure.
void RemoveRegistryRecord(const TMainUnit& Unit);

/// The progress a wizard tick shows before its step: StepCount thirds in percent, halves to
/// even (0, 33, 67, 100).
std::int32_t UninstallTickProgress(std::int32_t StepCount);

/// Counts one wizard tick; true when this tick ends the run (all steps done or one failed),
/// which comes before the tick's step, RunUninstallStep(Unit, Unit.StepCount).
bool CountUninstallTick(TMainUnit& Unit);

} // namespace Ravel
