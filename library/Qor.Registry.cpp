/*
 * Gives registry access by one text that holds hive and key path. Each public operation of
 * TWinRegistry runs inside Guarded, which closes the key and handles failures; within it the
 * location is normalised, which sets FHive, then Prepare hands access, view and hive to the single
 * FRegistry object, and only then is a key opened. Operations on values open the key itself,
 * operations on keys open its parent and work by name. FHive and FRegistry are overwritten by each
 * operation, so nothing may rely on them from one call to the next. TQuickReg wraps single calls
 * around a fresh object.
 */
#include "Qor.Registry.h"

#include "Exception.h"

#include <type_traits>

namespace Qor {

using namespace Platform;

namespace {

// Ties a hive to the names accepted for it. Names must not be empty, since HiveToString takes the
// first one.
struct THiveAliases {
    HKEY Hive;
    QStringList Names; ///< the first is the hive's canonical name
};

/// In lookup order: current config is tried before performance data.
const std::vector<THiveAliases>& HiveAliases()
{
    // Names are compared whole, which keeps near twins apart: HKEY_USER is an alias of the current
    // user, HKEY_USERS is a hive of its own. Aliases have to be in upper case, because
    // NormaliseKeyLocation converts its text to upper case before the lookup.
    static const std::vector<THiveAliases> aliases = {
        {HKEY_CLASSES_ROOT, {QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKCR"), QStringLiteral("HKEY_CLASSES")}},
        {HKEY_CURRENT_USER, {QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKCU"), QStringLiteral("HKEY_USER")}},
        {HKEY_LOCAL_MACHINE, {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKLM"), QStringLiteral("HKEY_MACHINE")}},
        {HKEY_USERS, {QStringLiteral("HKEY_USERS"), QStringLiteral("HKU")}},
        {HKEY_CURRENT_CONFIG, {QStringLiteral("HKEY_CURRENT_CONFIG"), QStringLiteral("HKCC"), QStringLiteral("HKEY_CONFIG")}},
        {HKEY_PERFORMANCE_DATA, {QStringLiteral("HKEY_PERFORMANCE_DATA"), QStringLiteral("HKPD")}},
        {HKEY_DYN_DATA, {QStringLiteral("HKEY_DYN_DATA"), QStringLiteral("HKEY_DD")}},
    };
    return aliases;
}

// The Registry Editor shows this in front of the hive name, so a copied path can be used as it is.
const QString ComputerPrefix = QStringLiteral("Computer\\");
const QChar Separator = QLatin1Char('\\');

QString WithTrailingSeparator(QString location)
{
    if (!location.endsWith(Separator))
        location.append(Separator);
    return location;
}

/// Whether `inner` is `outer` or lies below it (both end with a backslash).
bool IsSameOrBelow(const QString& inner, const QString& outer)
{
    // One leading backslash is ignored so that both path forms compare equal, and case is folded
    // because registry key names ignore case. The closing backslash keeps siblings apart:
    // "Software\AB\" does not lie below "Software\A\".
    const auto trimmed = [](const QString& path) { return path.startsWith(Separator) ? path.mid(1) : path; };
    return trimmed(inner).toCaseFolded().startsWith(trimmed(outer).toCaseFolded());
}

} // namespace

TWinRegistry::TWinRegistry() : FRegistry(std::make_unique<TRegistry>()) {}

TWinRegistry::~TWinRegistry() = default;

QString TWinRegistry::HiveToString(HKEY Hive)
{
    for (const THiveAliases& entry : HiveAliases())
        if (entry.Hive == Hive)
            return entry.Names.first();
    return QStringLiteral("Unknown");
}

// The lookup does not change case itself, so "hkcu" fails here although it works at the start of a
// key location.
bool TWinRegistry::StringToHiveEx(const QString& AString, HKEY& Hive)
{
    for (const THiveAliases& entry : HiveAliases())
        if (entry.Names.contains(AString, Qt::CaseSensitive)) {
            Hive = entry.Hive;
            return true;
        }
    return false;
}

HKEY TWinRegistry::StringToHive(const QString& AString, HKEY Default)
{
    // A failed lookup leaves the variable alone, so Default comes back.
    HKEY hive = Default;
    StringToHiveEx(AString, hive);
    return hive;
}

// Unlike SetDefaultHive this also turns hive detection off: "HKCU\Software" then means a key named
// HKCU inside the given hive.
void TWinRegistry::SetManualHive(HKEY Value)
{
    FDefaultHive = Value;
    FAutoHive = false;
}

// For example "Computer\hkcu\Software\App" gains a backslash, loses "Computer\", matches HKCU and
// returns "Software\App\" with FHive set to the current user. The result no longer names its hive,
// so it is only meaningful together with FHive.
QString TWinRegistry::NormaliseKeyLocation(QString KeyLocation)
{
    KeyLocation = WithTrailingSeparator(KeyLocation);
    if (KeyLocation.startsWith(ComputerPrefix, Qt::CaseSensitive))
        KeyLocation.remove(0, ComputerPrefix.size());
    // The reset has to come before the lookup, which leaves FHive untouched on a miss; otherwise a
    // location without a hive name would land in the hive of the previous call.
    FHive = FDefaultHive;
    if (FAutoHive) {
        // Thanks to the appended backslash a bare "HKCU" matches too and leaves an empty location.
        const qsizetype end = KeyLocation.indexOf(Separator);
        if (StringToHiveEx(KeyLocation.left(end).toUpper(), FHive))
            KeyLocation.remove(0, end + 1);
    }
    return KeyLocation;
}

// Must run after NormaliseKeyLocation, whose FHive it passes on, and before the key is opened. The
// modes Unloaded and Automatic add no view flag.
void TWinRegistry::Prepare(std::uint32_t Access)
{
    std::uint32_t view = 0;
    if (FRegistryMode == TRegistryMode::Windows32)
        view = KEY_WOW64_32KEY;
    else if (FRegistryMode == TRegistryMode::Windows64)
        view = KEY_WOW64_64KEY;
    FRegistry->SetAccess(Access | view);
    FRegistry->SetRootKey(FHive);
}

// Opens the key itself and never creates it. On success the key stays open in FRegistry for the
// caller's next step, until Guarded closes it.
bool TWinRegistry::OpenForKey(const QString& KeyLocation, std::uint32_t Access)
{
    const QString location = NormaliseKeyLocation(KeyLocation);
    Prepare(Access);
    return FRegistry->OpenKey(location, false);
}

// For "HKCU\Software\App" the parent is "Software" and the returned name "App". CanCreate applies
// to the parent only; the key itself is neither opened nor checked, so a returned name does not
// prove that it exists.
std::optional<QString> TWinRegistry::OpenForParent(const QString& KeyLocation, std::uint32_t Access, bool CanCreate)
{
    QString location = NormaliseKeyLocation(KeyLocation);
    // The trailing backslash must go first, or the split would yield an empty name.
    location.chop(1);
    const qsizetype split = location.lastIndexOf(Separator);
    // A key directly below the hive has no separator left; its parent is then the empty path, and
    // mid(0) below keeps the whole text as the name.
    const QString parent = split < 0 ? QString() : location.left(split);
    const QString name = location.mid(split + 1);
    Prepare(Access);
    if (!FRegistry->OpenKey(parent, CanCreate))
        return std::nullopt;
    return name;
}

// The return type is deduced from the body, so this definition has to stand above the first
// function that uses it.
template <class Operation>
auto TWinRegistry::Guarded(Operation&& Body)
{
    using TResult = std::invoke_result_t<Operation>;
    // Declared outside the try block, so the key is closed on normal return, on a swallowed
    // failure and on a rethrow alike, and only after Body has built its result.
    struct TCloser {
        TRegistry& Registry;
        ~TCloser() { Registry.CloseKey(); }
    } closer{*FRegistry};
    try {
        return Body();
    } catch (const Platform::Exception&) {
        // Only platform exceptions are caught here; other types pass through even when errors are
        // silenced.
        if (!FSilenceErrors)
            throw;
        // The empty result is a value-initialised one: false, 0 or empty text. A void operation
        // has nothing to return.
        if constexpr (!std::is_void_v<TResult>)
            return TResult{};
    }
}

bool TWinRegistry::CreateKey(const QString& KeyLocation)
{
    return Guarded([&] {
        // Missing parents are created with the key, in the same transaction.
        NormaliseKeyLocation(KeyLocation);
        // Normalising above serves only to set FHive, so that the registry object has its hive and
        // access before the transaction is built on it. OpenForParent then normalises the original
        // text again and reaches the same hive.
        Prepare(KEY_WRITE);
        TRegistryTransaction transaction(*FRegistry);
        const auto name = OpenForParent(KeyLocation, KEY_WRITE, true);
        // False when the parent could be neither opened nor created, or when creating the key
        // reports failure.
        const bool created = name && FRegistry->CreateKey(*name);
        transaction.Commit();
        return created;
    });
}

// The outer catch takes what Guarded rethrows, so this test answers false instead of throwing even
// when SilenceErrors is off.
bool TWinRegistry::KeyExists(const QString& KeyLocation)
{
    try {
        return Guarded([&] {
            const auto name = OpenForParent(KeyLocation, KEY_READ);
            return name && FRegistry->KeyExists(*name);
        });
    } catch (const Platform::Exception&) {
        return false;
    }
}

bool TWinRegistry::DeleteKey(const QString& KeyLocation)
{
    return Guarded([&] {
        // The parent is opened because a key is deleted by its name from there.
        const auto name = OpenForParent(KeyLocation, KEY_WRITE);
        return name && FRegistry->DeleteKey(*name);
    });
}

QString TWinRegistry::CloneKey(const QString& KeyLocation)
{
    return Guarded([&] {
        const auto name = OpenForParent(KeyLocation, KEY_ALL_ACCESS);
        if (!name)
            return QString();
        // Candidates are looked up in the open parent, so the copy becomes a sibling: "App" gives
        // "App(2)", or "App(3)" when that is taken.
        int n = 2;
        QString candidate;
        do
            candidate = QStringLiteral("%1(%2)").arg(*name).arg(n++);
        while (FRegistry->KeyExists(candidate));
        // The last argument is false, so the source stays in place.
        return FRegistry->MoveKey(*name, candidate, false) ? candidate : QString();
    });
}

// NewName is a plain name beside the old key, not a location with a hive.
bool TWinRegistry::RenameKey(const QString& KeyLocation, const QString& NewName)
{
    return Guarded([&] {
        const auto name = OpenForParent(KeyLocation, KEY_ALL_ACCESS);
        if (!name)
            return false;
        FRegistry->MoveKey(*name, NewName, true);
        // The answer comes from looking for the new name afterwards, not from the result of the
        // move.
        return FRegistry->KeyExists(NewName);
    });
}

bool TWinRegistry::MoveKey(const QString& KeyLocation, const QString& NewLocation, bool AlsoDelete)
{
    return Guarded([&] {
        // Source and destination share the one FHive field, so the source's hive has to be saved
        // before the second normalisation overwrites it.
        const HKEY sourceHive = [&] {
            NormaliseKeyLocation(KeyLocation);
            return FHive;
        }();
        const QString destination = NormaliseKeyLocation(NewLocation);
        // CopyKeyContents opens both paths under the same FHive, so a destination in another hive
        // would be written to the wrong place. Like the other exception below, this one turns into
        // false while errors are silenced.
        if (FHive != sourceHive)
            throw Platform::Exception(QStringLiteral("A registry key can only be moved inside its own hive."));
        // This comes after the destination was normalised because it leaves the source's parent
        // open, which the path and the deletion below depend on.
        const auto name = OpenForParent(KeyLocation, KEY_ALL_ACCESS);
        if (!name || !FRegistry->KeyExists(*name))
            return false;
        // Built from the opened parent and closed with a backslash, the form that both
        // IsSameOrBelow and CopyKeyContents expect.
        const QString source = FRegistry->CurrentPath() + Separator + *name + Separator;
        // Copying a key into itself would never end, and moving it onto itself would delete it.
        if (IsSameOrBelow(destination, source))
            throw Platform::Exception(QStringLiteral("Cannot move the registry key %1 into itself.").arg(KeyLocation));
        TRegistryTransaction transaction(*FRegistry);
        CopyKeyContents(source, destination);
        if (AlsoDelete)
            FRegistry->DeleteKey(*name);
        // Commit comes last, so an exception in the copy or the deletion leaves the transaction
        // uncommitted.
        transaction.Commit();
        return true;
    });
}

// Copies one key and calls itself for each subkey. Both paths must end with a backslash, since
// names are simply appended: "Software\A\" and "B" give "Software\A\B\". Values and subkeys that
// exist only at the destination stay there.
void TWinRegistry::CopyKeyContents(const QString& Source, const QString& Destination)
{
    // Separate registry objects leave FRegistry's open parent alone, which MoveKey still needs for
    // deleting the source. They take over its access flags.
    TRegistry from(FRegistry->Access());
    TRegistry to(FRegistry->Access());
    from.SetRootKey(FHive);
    to.SetRootKey(FHive);
    // The destination key is created if missing, so a key without values is copied as well.
    if (!from.OpenKey(Source, false) || !to.OpenKey(Destination, true))
        return;
    // Values are carried over as raw data, with no conversion by kind; one with a negative size or
    // no raw data is skipped.
    for (const QString& value : from.GetValueNames())
        if (from.GetDataSize(value) >= 0)
            if (const auto raw = from.ReadRawValue(value))
                to.WriteRawValue(value, *raw);
    for (const QString& subkey : from.GetKeyNames())
        CopyKeyContents(Source + subkey + Separator, Destination + subkey + Separator);
}

// The limits of MoveKey hold here too: same hive, and not into itself.
bool TWinRegistry::CopyKey(const QString& KeyLocation, const QString& NewLocation)
{
    return MoveKey(KeyLocation, NewLocation, false);
}

// An empty list can mean a key without subkeys, a key that did not open or a silenced failure;
// KeyExists tells the first two apart.
QStringList TWinRegistry::GetKeyNames(const QString& KeyLocation)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->GetKeyNames() : QStringList(); });
}

QStringList TWinRegistry::GetValueNames(const QString& KeyLocation)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->GetValueNames() : QStringList(); });
}

// False also when the key itself cannot be opened.
bool TWinRegistry::GetValueExists(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) && FRegistry->ValueExists(ValueName); });
}

bool TWinRegistry::DeleteValue(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_WRITE) && FRegistry->DeleteValue(ValueName); });
}

QString TWinRegistry::GetStringValue(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->ReadString(ValueName) : QString(); });
}

// A key that cannot be opened reads as 0, just like a stored 0; GetValueExists tells them apart.
// The other typed readers follow the same pattern with their own empty value.
std::int32_t TWinRegistry::GetIntValue(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->ReadInteger(ValueName) : 0; });
}

bool TWinRegistry::GetBooleanValue(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) && FRegistry->ReadBool(ValueName); });
}

double TWinRegistry::GetFloatValue(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->ReadFloat(ValueName) : 0.0; });
}

double TWinRegistry::GetCurrencyValue(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->ReadCurrency(ValueName) : 0.0; });
}

// A key that cannot be opened gives 0.0, which as a TDateTime is midnight of 30 December 1899 and
// not a special "no date" mark.
TDateTime TWinRegistry::GetDateTimeValue(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->ReadDateTime(ValueName) : 0.0; });
}

// The stored value comes back whole; a time of day in it is not cut off.
TDateTime TWinRegistry::GetDateValue(const QString& KeyLocation, const QString& ValueName)
{
    return GetDateTimeValue(KeyLocation, ValueName);
}

// Likewise whole, so the date part is still in the result.
TDateTime TWinRegistry::GetTimeValue(const QString& KeyLocation, const QString& ValueName)
{
    return GetDateTimeValue(KeyLocation, ValueName);
}

TRegDataType TWinRegistry::GetValueType(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] {
        // An unopened key is reported as rdUnknown.
        return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->GetDataType(ValueName) : TRegDataType::rdUnknown;
    });
}

QString TWinRegistry::GetValueAsString(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] {
        if (!OpenForKey(KeyLocation, KEY_READ))
            return QString();
        // The stored kind selects the reader, so ReadString and ReadInteger are called only for
        // values of their own kind.
        switch (FRegistry->GetDataType(ValueName)) {
        case TRegDataType::rdString:
        case TRegDataType::rdExpandString: return FRegistry->ReadString(ValueName);
        case TRegDataType::rdInteger: return QString::number(FRegistry->ReadInteger(ValueName));
        default: return QString();
        }
    });
}

QString TWinRegistry::GetValueAsStringEx(const QString& KeyLocation, const QString& ValueName)
{
    return Guarded([&] { return OpenForKey(KeyLocation, KEY_READ) ? FRegistry->GetDataAsString(ValueName) : QString(); });
}

// The key must already exist, because OpenForKey does not create it: when it does not open,
// nothing is written and nothing is reported. Call CreateKey first for a new key; the same holds
// for the other writers below.
void TWinRegistry::WriteStringValue(const QString& KeyLocation, const QString& ItemName, const QString& Value)
{
    Guarded([&] {
        if (OpenForKey(KeyLocation, KEY_WRITE))
            FRegistry->WriteString(ItemName, Value);
    });
}

void TWinRegistry::WriteIntValue(const QString& KeyLocation, const QString& ItemName, std::int32_t Value)
{
    Guarded([&] {
        if (OpenForKey(KeyLocation, KEY_WRITE))
            FRegistry->WriteInteger(ItemName, Value);
    });
}

void TWinRegistry::WriteBooleanValue(const QString& KeyLocation, const QString& ItemName, bool Value)
{
    Guarded([&] {
        if (OpenForKey(KeyLocation, KEY_WRITE))
            FRegistry->WriteBool(ItemName, Value);
    });
}

void TWinRegistry::WriteFloatValue(const QString& KeyLocation, const QString& ItemName, double Value)
{
    Guarded([&] {
        if (OpenForKey(KeyLocation, KEY_WRITE))
            FRegistry->WriteFloat(ItemName, Value);
    });
}

void TWinRegistry::WriteCurrency(const QString& KeyLocation, const QString& ItemName, double Value)
{
    Guarded([&] {
        if (OpenForKey(KeyLocation, KEY_WRITE))
            FRegistry->WriteCurrency(ItemName, Value);
    });
}

void TWinRegistry::WriteDateTimeValue(const QString& KeyLocation, const QString& ItemName, TDateTime Value)
{
    Guarded([&] {
        if (OpenForKey(KeyLocation, KEY_WRITE))
            FRegistry->WriteDateTime(ItemName, Value);
    });
}

// Stores the whole value, time of day included, so GetDateValue reads back exactly what was
// passed.
void TWinRegistry::WriteDate(const QString& KeyLocation, const QString& ItemName, TDateTime Value)
{
    WriteDateTimeValue(KeyLocation, ItemName, Value);
}

void TWinRegistry::WriteTime(const QString& KeyLocation, const QString& ItemName, TDateTime Value)
{
    WriteDateTimeValue(KeyLocation, ItemName, Value);
}

// Overwrites a mode chosen with SetRegistryMode.
void TWinRegistry::ResetRegistryMode()
{
    // There is no 32-bit emulation layer to ask about: both view tests answer the 64-bit view.
    FRegistryMode = TRegistryMode::Windows64;
}

// Fills in the mode only while it is still Unloaded, so a chosen mode survives. Opening keys does
// not call this; until someone does, Prepare requests no particular view.
bool TWinRegistry::WinModeLoaded()
{
    if (FRegistryMode == TRegistryMode::Unloaded)
        ResetRegistryMode();
    return true;
}

// ---------------------------------------------------------------------------------------------

bool TQuickReg::CreateKey(const QString& KeyLocation)
{
    // The temporary object lives for this one call and has the default settings: hive names are
    // detected, other locations go to the current user, and platform failures are silenced. The
    // functions below work the same way.
    return TWinRegistry().CreateKey(KeyLocation);
}

bool TQuickReg::KeyExists(const QString& KeyLocation)
{
    return TWinRegistry().KeyExists(KeyLocation);
}

bool TQuickReg::DeleteKey(const QString& KeyLocation)
{
    return TWinRegistry().DeleteKey(KeyLocation);
}

bool TQuickReg::RenameKey(const QString& KeyLocation, const QString& NewName)
{
    return TWinRegistry().RenameKey(KeyLocation, NewName);
}

QString TQuickReg::GetStringValue(const QString& KeyLocation, const QString& ValueName)
{
    return TWinRegistry().GetStringValue(KeyLocation, ValueName);
}

std::int32_t TQuickReg::GetIntValue(const QString& KeyLocation, const QString& ValueName)
{
    return TWinRegistry().GetIntValue(KeyLocation, ValueName);
}

// Reads an integer and takes any non-zero value as true, which matches the 1 or 0 that the bool
// form of WriteValue stores.
bool TQuickReg::GetBoolValue(const QString& KeyLocation, const QString& ValueName)
{
    return GetIntValue(KeyLocation, ValueName) != 0;
}

bool TQuickReg::ValueExists(const QString& KeyLocation, const QString& ValueName)
{
    return TWinRegistry().GetValueExists(KeyLocation, ValueName);
}

bool TQuickReg::DeleteValue(const QString& KeyLocation, const QString& ValueName)
{
    return TWinRegistry().DeleteValue(KeyLocation, ValueName);
}

bool TQuickReg::WriteValue(const QString& KeyLocation, const QString& ValueName, const QString& Value)
{
    // One object serves both steps. The write reports nothing, so its outcome is checked by
    // looking for the value; a missing key gives false, as writing does not create it.
    TWinRegistry registry;
    registry.WriteValue(KeyLocation, ValueName, Value);
    return registry.GetValueExists(KeyLocation, ValueName);
}

bool TQuickReg::WriteValue(const QString& KeyLocation, const QString& ValueName, std::int32_t Value)
{
    TWinRegistry registry;
    registry.WriteValue(KeyLocation, ValueName, Value);
    return registry.GetValueExists(KeyLocation, ValueName);
}

} // namespace Qor
