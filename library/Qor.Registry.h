#pragma once

#include "Registry.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>

namespace Qor {

using Platform::HKEY;
using Platform::TDateTime;
using Platform::TRegDataType;

/// The registry view every access asks for.
enum class TRegistryMode : std::uint8_t { Unloaded, Windows32, Windows64, Automatic };

/// Registry access by key location: one text that may begin with its hive's name or alias
/// ("HKCU\Software\..."), so no root key has to be set first. Platform failures are swallowed
/// by default (SilenceErrors) and the operation answers false, 0 or empty text.
class TWinRegistry {
public:
    TWinRegistry();
    ~TWinRegistry();
    TWinRegistry(const TWinRegistry&) = delete;
    TWinRegistry& operator=(const TWinRegistry&) = delete;

    /// The hive's first alias; "Unknown" for a handle that is no predefined hive.
    static QString HiveToString(HKEY Hive);
    /// Exact, case-sensitive lookup in the alias lists; Hive is untouched when nothing matches.
    static bool StringToHiveEx(const QString& AString, HKEY& Hive);
    static HKEY StringToHive(const QString& AString, HKEY Default);

    TRegistryMode RegistryMode() const { return FRegistryMode; }
    void SetRegistryMode(TRegistryMode Value) { FRegistryMode = Value; }
    bool SilenceErrors() const { return FSilenceErrors; }
    void SetSilenceErrors(bool Value) { FSilenceErrors = Value; }
    bool AutomaticHive() const { return FAutoHive; }
    void SetAutomaticHive(bool Value) { FAutoHive = Value; }
    HKEY DefaultHive() const { return FDefaultHive; }
    void SetDefaultHive(HKEY Value) { FDefaultHive = Value; }
    HKEY ManualHive() const { return FDefaultHive; }
    /// Every location then stays in this hive, whatever its first component says.
    void SetManualHive(HKEY Value);

    /// Creates the last component of the location, with any missing parents.
    bool CreateKey(const QString& KeyLocation);
    bool KeyExists(const QString& KeyLocation);
    bool DeleteKey(const QString& KeyLocation);
    /// Copies the key to "Name(n)" for the first free n from 2; returns that name.
    QString CloneKey(const QString& KeyLocation);
    bool RenameKey(const QString& KeyLocation, const QString& NewName);
    /// Copies values and subkeys to NewLocation (same hive), then deletes the source when
    /// AlsoDelete; all of it is one transaction, undone as a whole when a step fails.
    bool MoveKey(const QString& KeyLocation, const QString& NewLocation, bool AlsoDelete);
    bool CopyKey(const QString& KeyLocation, const QString& NewLocation);

    QStringList GetKeyNames(const QString& KeyLocation);
    QStringList GetValueNames(const QString& KeyLocation);
    bool GetValueExists(const QString& KeyLocation, const QString& ValueName);
    bool DeleteValue(const QString& KeyLocation, const QString& ValueName);

    QString GetStringValue(const QString& KeyLocation, const QString& ValueName);
    std::int32_t GetIntValue(const QString& KeyLocation, const QString& ValueName);
    bool GetBooleanValue(const QString& KeyLocation, const QString& ValueName);
    double GetFloatValue(const QString& KeyLocation, const QString& ValueName);
    double GetCurrencyValue(const QString& KeyLocation, const QString& ValueName);
    TDateTime GetDateTimeValue(const QString& KeyLocation, const QString& ValueName);
    TDateTime GetDateValue(const QString& KeyLocation, const QString& ValueName);
    TDateTime GetTimeValue(const QString& KeyLocation, const QString& ValueName);
    TRegDataType GetValueType(const QString& KeyLocation, const QString& ValueName);
    /// String kinds as they are, an integer in decimal, every other kind empty.
    QString GetValueAsString(const QString& KeyLocation, const QString& ValueName);
    /// The registry class's text form of any kind.
    QString GetValueAsStringEx(const QString& KeyLocation, const QString& ValueName);

    void WriteStringValue(const QString& KeyLocation, const QString& ItemName, const QString& Value);
    void WriteIntValue(const QString& KeyLocation, const QString& ItemName, std::int32_t Value);
    void WriteBooleanValue(const QString& KeyLocation, const QString& ItemName, bool Value);
    void WriteFloatValue(const QString& KeyLocation, const QString& ItemName, double Value);
    void WriteCurrency(const QString& KeyLocation, const QString& ItemName, double Value);
    void WriteDateTimeValue(const QString& KeyLocation, const QString& ItemName, TDateTime Value);
    void WriteDate(const QString& KeyLocation, const QString& ItemName, TDateTime Value);
    void WriteTime(const QString& KeyLocation, const QString& ItemName, TDateTime Value);

    void WriteValue(const QString& KeyLocation, const QString& ItemName, const QString& Value)
    {
        WriteStringValue(KeyLocation, ItemName, Value);
    }
    void WriteValue(const QString& KeyLocation, const QString& ItemName, std::int32_t Value)
    {
        WriteIntValue(KeyLocation, ItemName, Value);
    }
    /// Exactly bool, so that a text literal is not taken for a Boolean.
    template <std::same_as<bool> B>
    void WriteValue(const QString& KeyLocation, const QString& ItemName, B Value)
    {
        WriteBooleanValue(KeyLocation, ItemName, Value);
    }
    /// Double, TDateTime, TDate and TTime are one type here; all are stored the same way.
    void WriteValue(const QString& KeyLocation, const QString& ItemName, double Value)
    {
        WriteFloatValue(KeyLocation, ItemName, Value);
    }

    void ResetRegistryMode();
    bool WinModeLoaded();

private:
    /// Sets FHive and returns the location inside it, with a trailing backslash.
    QString NormaliseKeyLocation(QString KeyLocation);
    void Prepare(std::uint32_t Access);
    bool OpenForKey(const QString& KeyLocation, std::uint32_t Access);
    /// Opens the parent of the key and returns the key's own name; nothing when the parent
    /// cannot be opened.
    std::optional<QString> OpenForParent(const QString& KeyLocation, std::uint32_t Access, bool CanCreate = false);
    /// Runs one operation: the open key is closed afterwards, platform failures are dropped
    /// (giving the empty result) unless SilenceErrors is off.
    template <class Operation>
    auto Guarded(Operation&& Body);
    void CopyKeyContents(const QString& Source, const QString& Destination);

    std::unique_ptr<Platform::TRegistry> FRegistry;
    TRegistryMode FRegistryMode = TRegistryMode::Unloaded;
    HKEY FHive = Platform::HKEY_CURRENT_USER;
    HKEY FDefaultHive = Platform::HKEY_CURRENT_USER;
    bool FAutoHive = true;
    bool FSilenceErrors = true;
};

/// One-call registry access: each function uses a fresh default TWinRegistry.
class TQuickReg {
public:
    static bool CreateKey(const QString& KeyLocation);
    static bool KeyExists(const QString& KeyLocation);
    static bool DeleteKey(const QString& KeyLocation);
    static bool RenameKey(const QString& KeyLocation, const QString& NewName);
    static QString GetStringValue(const QString& KeyLocation, const QString& ValueName);
    static std::int32_t GetIntValue(const QString& KeyLocation, const QString& ValueName);
    static bool GetBoolValue(const QString& KeyLocation, const QString& ValueName);
    static bool ValueExists(const QString& KeyLocation, const QString& ValueName);
    static bool DeleteValue(const QString& KeyLocation, const QString& ValueName);
    /// Writes the value; true when it exists afterwards.
    static bool WriteValue(const QString& KeyLocation, const QString& ValueName, const QString& Value);
    static bool WriteValue(const QString& KeyLocation, const QString& ValueName, std::int32_t Value);
    /// Writes 1 or 0 as an integer.
    template <std::same_as<bool> B>
    static bool WriteValue(const QString& KeyLocation, const QString& ValueName, B Value)
    {
        return WriteValue(KeyLocation, ValueName, std::int32_t(Value ? 1 : 0));
    }
};

} // namespace Qor
