/*
 * Each operation follows the same path: Locate splits the location text into a hive and a rooted
 * path, Run sets up a new library wrapper for them, and a small lambda makes the one wrapper call.
 * The object itself keeps just the view mode, the default hive and the automatic-hive switch, so
 * no open key carries over from one call to the next. Typed reads that would fail on a missing
 * value ask GetValueExists first, and dates travel as floating-point values. FXQuickReg forwards
 * to temporary objects with the default settings.
 */
#include "Vantrel.Registry.h"

#include "Application.h"
#include "Dialogs.h"
#include "Exception.h"

#include <type_traits>

namespace Vantrel {

using Qor::TWinRegistry;

namespace {

// Matched with its exact case, and removed before the hive name is looked for.
const QString ComputerPrefix = QStringLiteral("Computer\\");
const QChar Separator = QLatin1Char('\\');

// Run gets AccessDenied from operations that change the registry and CannotRead from those that
// read it; RenameKey shows KeyMissing itself.
const QString AccessDenied = QStringLiteral("Windows Registry Error: Access Denied");
const QString KeyMissing = QStringLiteral("Windows Registry Error: The specified key does not exist");
const QString CannotRead = QStringLiteral("Windows Registry Error: Cannot read from the Windows Registry");

/// The hives a location may name, by their full names only.
constexpr HKEY NamedHives[] = {
    Platform::HKEY_CLASSES_ROOT, Platform::HKEY_CURRENT_USER, Platform::HKEY_LOCAL_MACHINE,
    Platform::HKEY_USERS,        Platform::HKEY_CURRENT_CONFIG,
};

void ShowRegistryError(const QString& Text)
{
    // Without an application object the box still appears, with an empty caption.
    const QString caption = Platform::Application ? Platform::Application->Title() : QString();
    Platform::ShowMessageBox(Text, caption, Platform::MB_OK | Platform::MB_ICONERROR);
}

} // namespace

// Unlike SetDefaultHive, this also ends the search for hive names. "HKEY_USERS\App" then means a
// key called HKEY_USERS inside the chosen hive.
void FXRegistry::SetManualHive(HKEY Value)
{
    FDefaultHive = Value;
    FAutoHive = false;
}

// "Computer\HKEY_LOCAL_MACHINE\Software" becomes the local machine hive with the path
// "\Software\". "Software\App" names no hive, so it gives the default hive with "\Software\App\".
FXRegistry::TLocation FXRegistry::Locate(QString KeyLocation) const
{
    // The closing backslash comes first so that a bare "Computer" or "HKEY_USERS" matches the
    // steps below too; a hive name alone then leads to that hive's root, "\".
    if (!KeyLocation.endsWith(Separator))
        KeyLocation.append(Separator);
    if (KeyLocation.startsWith(ComputerPrefix, Qt::CaseSensitive))
        KeyLocation.remove(0, ComputerPrefix.size());
    TLocation location{FDefaultHive, {}};
    if (FAutoHive) {
        // A location that starts with a backslash has an empty first component, so it matches no
        // hive and stays in the default one.
        const qsizetype end = KeyLocation.indexOf(Separator);
        const QString first = KeyLocation.left(end);
        for (const HKEY hive : NamedHives)
            if (first == TWinRegistry::HiveToString(hive)) {
                location.Hive = hive;
                KeyLocation.remove(0, end + 1);
                break;
            }
    }
    // From the root: the library wrapper then reads no hive name or prefix into the rest.
    location.Path = KeyLocation.startsWith(Separator) ? KeyLocation : Separator + KeyLocation;
    return location;
}

// The lambda's result type decides what a failure returns: false, 0, empty text or an empty list.
// Other exception types than Platform::Exception pass through to the caller.
template <class Body>
auto FXRegistry::Run(const QString& KeyLocation, const QString& FailureText, Body&& Operation)
{
    using TResult = std::invoke_result_t<Body, TWinRegistry&, const QString&>;
    const TLocation location = Locate(KeyLocation);
    TWinRegistry registry;
    registry.SetRegistryMode(FRegistryMode);
    // Locate has already chosen the hive, so the wrapper gets it as a fixed one. MoveKey reads it
    // back from the wrapper for its comparison.
    registry.SetManualHive(location.Hive);
    // Failures have to leave the wrapper as exceptions, because the catch below is what turns them
    // into a message and an empty result.
    registry.SetSilenceErrors(false);
    try {
        return Operation(registry, location.Path);
    } catch (const Platform::Exception&) {
        ShowRegistryError(FailureText);
        // The write operations return nothing, so for them this branch is not compiled.
        if constexpr (!std::is_void_v<TResult>)
            return TResult{};
    }
}

// ---- keys

bool FXRegistry::CreateKey(const QString& KeyLocation)
{
    return Run(KeyLocation, AccessDenied, [](TWinRegistry& r, const QString& path) { return r.CreateKey(path); });
}

bool FXRegistry::KeyExists(const QString& KeyLocation)
{
    return Run(KeyLocation, CannotRead, [](TWinRegistry& r, const QString& path) { return r.KeyExists(path); });
}

bool FXRegistry::DeleteKey(const QString& KeyLocation)
{
    return Run(KeyLocation, AccessDenied, [](TWinRegistry& r, const QString& path) { return r.DeleteKey(path); });
}

QString FXRegistry::CloneKey(const QString& KeyLocation)
{
    return Run(KeyLocation, AccessDenied, [](TWinRegistry& r, const QString& path) { return r.CloneKey(path); });
}

bool FXRegistry::RenameKey(const QString& KeyLocation, const QString& NewName)
{
    // The check comes first so that a missing key gets its own message instead of AccessDenied.
    // NewName does not go through Locate: it is handed to the wrapper as it stands.
    if (!KeyExists(KeyLocation)) {
        ShowRegistryError(KeyMissing);
        return false;
    }
    return Run(KeyLocation, AccessDenied,
               [&](TWinRegistry& r, const QString& path) { return r.RenameKey(path, NewName); });
}

bool FXRegistry::MoveKey(const QString& KeyLocation, const QString& NewLocation, bool AlsoDelete)
{
    // Run resolves just the source, so the destination is resolved here by the same rules. Without
    // a hive name it means the default hive, even when the source names another one.
    const TLocation destination = Locate(NewLocation);
    return Run(KeyLocation, AccessDenied, [&](TWinRegistry& r, const QString& path) {
        // Just the destination's path goes to the wrapper, so a different hive would be lost
        // without this test. Run catches the exception: the user sees the AccessDenied text and
        // the caller gets false.
        if (destination.Hive != r.ManualHive())
            throw Platform::Exception(QStringLiteral("A registry key can only be moved inside its own hive."));
        return r.MoveKey(path, destination.Path, AlsoDelete);
    });
}

bool FXRegistry::CopyKey(const QString& KeyLocation, const QString& NewLocation)
{
    // A copy is a move that keeps the source, so the same-hive rule holds here as well.
    return MoveKey(KeyLocation, NewLocation, false);
}

QStringList FXRegistry::GetKeyNames(const QString& KeyLocation)
{
    return Run(KeyLocation, CannotRead, [](TWinRegistry& r, const QString& path) { return r.GetKeyNames(path); });
}

QStringList FXRegistry::GetValueNames(const QString& KeyLocation)
{
    return Run(KeyLocation, CannotRead, [](TWinRegistry& r, const QString& path) { return r.GetValueNames(path); });
}

bool FXRegistry::GetValueExists(const QString& KeyLocation, const QString& ValueName)
{
    return Run(KeyLocation, CannotRead,
               [&](TWinRegistry& r, const QString& path) { return r.GetValueExists(path, ValueName); });
}

bool FXRegistry::DeleteValue(const QString& KeyLocation, const QString& ValueName)
{
    return Run(KeyLocation, AccessDenied,
               [&](TWinRegistry& r, const QString& path) { return r.DeleteValue(path, ValueName); });
}

// ---- reading values

QString FXRegistry::GetStringValue(const QString& KeyLocation, const QString& ValueName)
{
    return Run(KeyLocation, CannotRead,
               [&](TWinRegistry& r, const QString& path) { return r.GetStringValue(path, ValueName); });
}

std::int32_t FXRegistry::GetIntValue(const QString& KeyLocation, const QString& ValueName)
{
    // A missing value reads as 0 here, as a missing string reads as empty text.
    if (!GetValueExists(KeyLocation, ValueName))
        return 0;
    // This is a second wrapper, separate from the one that made the check. If the check itself
    // failed, its message has been shown and 0 returned before this point.
    return Run(KeyLocation, CannotRead,
               [&](TWinRegistry& r, const QString& path) { return r.GetIntValue(path, ValueName); });
}

bool FXRegistry::GetBooleanValue(const QString& KeyLocation, const QString& ValueName)
{
    // Any number but 0 counts as true, and a missing value reads as false.
    return GetIntValue(KeyLocation, ValueName) != 0;
}

double FXRegistry::GetFloatValue(const QString& KeyLocation, const QString& ValueName)
{
    if (!GetValueExists(KeyLocation, ValueName))
        return 0.0;
    return Run(KeyLocation, CannotRead,
               [&](TWinRegistry& r, const QString& path) { return r.GetFloatValue(path, ValueName); });
}

double FXRegistry::GetCurrencyValue(const QString& KeyLocation, const QString& ValueName)
{
    if (!GetValueExists(KeyLocation, ValueName))
        return 0.0;
    return Run(KeyLocation, CannotRead,
               [&](TWinRegistry& r, const QString& path) { return r.GetCurrencyValue(path, ValueName); });
}

TDateTime FXRegistry::GetDateTimeValue(const QString& KeyLocation, const QString& ValueName)
{
    // WriteDateTimeValue stores the date as a floating-point value, so it is read the same way; a
    // missing value gives 0.0.
    return GetFloatValue(KeyLocation, ValueName);
}

TDateTime FXRegistry::GetDateValue(const QString& KeyLocation, const QString& ValueName)
{
    // The stored number comes back whole: 1.5 is not cut to its date part here, nor to its time
    // part in GetTimeValue.
    return GetDateTimeValue(KeyLocation, ValueName);
}

TDateTime FXRegistry::GetTimeValue(const QString& KeyLocation, const QString& ValueName)
{
    return GetDateTimeValue(KeyLocation, ValueName);
}

TRegDataType FXRegistry::GetValueType(const QString& KeyLocation, const QString& ValueName)
{
    return Run(KeyLocation, CannotRead,
               [&](TWinRegistry& r, const QString& path) { return r.GetValueType(path, ValueName); });
}

QString FXRegistry::GetValueAsString(const QString& KeyLocation, const QString& ValueName)
{
    return Run(KeyLocation, CannotRead,
               [&](TWinRegistry& r, const QString& path) { return r.GetValueAsString(path, ValueName); });
}

QString FXRegistry::GetValueAsStringEx(const QString& KeyLocation, const QString& ValueName)
{
    return Run(KeyLocation, CannotRead,
               [&](TWinRegistry& r, const QString& path) { return r.GetValueAsStringEx(path, ValueName); });
}

// ---- writing values

void FXRegistry::WriteStringValue(const QString& KeyLocation, const QString& ItemName, const QString& Value)
{
    // The writers return nothing, so a refused write shows itself in the message box and not to
    // the calling code.
    Run(KeyLocation, AccessDenied,
        [&](TWinRegistry& r, const QString& path) { r.WriteStringValue(path, ItemName, Value); });
}

void FXRegistry::WriteIntValue(const QString& KeyLocation, const QString& ItemName, std::int32_t Value)
{
    Run(KeyLocation, AccessDenied, [&](TWinRegistry& r, const QString& path) { r.WriteIntValue(path, ItemName, Value); });
}

void FXRegistry::WriteBooleanValue(const QString& KeyLocation, const QString& ItemName, bool Value)
{
    // GetBooleanValue reads this back through GetIntValue, so the pair relies on the wrapper
    // storing a form that reads as an integer.
    Run(KeyLocation, AccessDenied,
        [&](TWinRegistry& r, const QString& path) { r.WriteBooleanValue(path, ItemName, Value); });
}

void FXRegistry::WriteFloatValue(const QString& KeyLocation, const QString& ItemName, double Value)
{
    Run(KeyLocation, AccessDenied,
        [&](TWinRegistry& r, const QString& path) { r.WriteFloatValue(path, ItemName, Value); });
}

void FXRegistry::WriteCurrency(const QString& KeyLocation, const QString& ItemName, double Value)
{
    Run(KeyLocation, AccessDenied, [&](TWinRegistry& r, const QString& path) { r.WriteCurrency(path, ItemName, Value); });
}

void FXRegistry::WriteDateTimeValue(const QString& KeyLocation, const QString& ItemName, TDateTime Value)
{
    WriteFloatValue(KeyLocation, ItemName, Value);
}

void FXRegistry::WriteDate(const QString& KeyLocation, const QString& ItemName, TDateTime Value)
{
    WriteFloatValue(KeyLocation, ItemName, Value);
}

void FXRegistry::WriteTime(const QString& KeyLocation, const QString& ItemName, TDateTime Value)
{
    WriteFloatValue(KeyLocation, ItemName, Value);
}

// ---- view

void FXRegistry::ResetRegistryMode()
{
    TWinRegistry registry;
    registry.ResetRegistryMode();
    // The wrapper works out the mode and it is kept here, because Run hands FRegistryMode to each
    // new wrapper.
    FRegistryMode = registry.RegistryMode();
}

bool FXRegistry::WinModeLoaded()
{
    // The mode is worked out just while it is still Unloaded; one set by the caller stays. The
    // answer is true either way.
    if (FRegistryMode == TRegistryMode::Unloaded)
        ResetRegistryMode();
    return true;
}

// ---------------------------------------------------------------------------------------------

bool FXQuickReg::CreateKey(const QString& KeyLocation)
{
    // The temporary starts with automatic hives, HKEY_CURRENT_USER as the default and the Unloaded
    // mode, so settings made on another FXRegistry object have no effect here.
    return FXRegistry().CreateKey(KeyLocation);
}

bool FXQuickReg::KeyExists(const QString& KeyLocation)
{
    return FXRegistry().KeyExists(KeyLocation);
}

bool FXQuickReg::DeleteKey(const QString& KeyLocation)
{
    return FXRegistry().DeleteKey(KeyLocation);
}

bool FXQuickReg::RenameKey(const QString& KeyLocation, const QString& NewName)
{
    return FXRegistry().RenameKey(KeyLocation, NewName);
}

QString FXQuickReg::GetStringValue(const QString& KeyLocation, const QString& ValueName)
{
    return FXRegistry().GetStringValue(KeyLocation, ValueName);
}

bool FXQuickReg::GetValueExists(const QString& KeyLocation, const QString& ValueName)
{
    return FXRegistry().GetValueExists(KeyLocation, ValueName);
}

bool FXQuickReg::DeleteValue(const QString& KeyLocation, const QString& ValueName)
{
    // A location without a full hive name deletes from HKEY_CURRENT_USER.
    return FXRegistry().DeleteValue(KeyLocation, ValueName);
}

} // namespace Vantrel
