#pragma once

#include "Qor.Registry.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>

/// The framework's registry access: the library's wrapper with stricter hive names and failures
/// that the user sees.
namespace Vantrel {

using Platform::HKEY;
using Platform::TDateTime;
using Platform::TRegDataType;
using Qor::TRegistryMode;

/// Registry access by key location, like the library's TWinRegistry, with three differences:
/// only a full hive name with its exact case ("HKEY_CURRENT_USER\...") selects a hive, anything
/// else stays in the default hive; every operation works on a registry object of its own; and an
/// operation the store refuses shows an error message box, then answers false or an empty value.
/// A key or value that does not exist is an answer, not a failure: reads give the empty value.
class FXRegistry {
public:
    TRegistryMode RegistryMode() const { return FRegistryMode; }
    void SetRegistryMode(TRegistryMode Value) { FRegistryMode = Value; }
    bool AutomaticHive() const { return FAutoHive; }
    void SetAutomaticHive(bool Value) { FAutoHive = Value; }
    HKEY DefaultHive() const { return FDefaultHive; }
    void SetDefaultHive(HKEY Value) { FDefaultHive = Value; }
    HKEY ManualHive() const { return FDefaultHive; }
    /// Every location then stays in this hive, whatever its first component says.
    void SetManualHive(HKEY Value);

    bool CreateKey(const QString& KeyLocation);
    /// Never shows a message: a key that cannot be read does not exist for the caller.
    bool KeyExists(const QString& KeyLocation);
    bool DeleteKey(const QString& KeyLocation);
    /// Copies the key to "Name(n)" for the first free n from 2; returns that name.
    QString CloneKey(const QString& KeyLocation);
    /// A key that does not exist is reported to the user.
    bool RenameKey(const QString& KeyLocation, const QString& NewName);
    /// Both locations must lie in the same hive.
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
    void WriteValue(const QString& KeyLocation, const QString& ItemName, double Value)
    {
        WriteFloatValue(KeyLocation, ItemName, Value);
    }

    void ResetRegistryMode();
    bool WinModeLoaded();

private:
    struct TLocation {
        HKEY Hive;
        QString Path; ///< from the hive's root: begins and ends with a backslash
    };
    /// The hive and the path inside it that a location names.
    TLocation Locate(QString KeyLocation) const;
    /// Runs Body(registry, path) on a fresh library wrapper set to the location's hive; a failure
    /// of the store shows FailureText and gives the empty result.
    template <class Body>
    auto Run(const QString& KeyLocation, const QString& FailureText, Body&& Operation);

    TRegistryMode FRegistryMode = TRegistryMode::Unloaded;
    HKEY FDefaultHive = Platform::HKEY_CURRENT_USER;
    bool FAutoHive = true;
};

/// One-call registry access of the framework: each function uses a fresh default FXRegistry.
class FXQuickReg {
public:
    static bool CreateKey(const QString& KeyLocation);
    static bool KeyExists(const QString& KeyLocation);
    static bool DeleteKey(const QString& KeyLocation);
    static bool RenameKey(const QString& KeyLocation, const QString& NewName);
    static QString GetStringValue(const QString& KeyLocation, const QString& ValueName);
    static bool GetValueExists(const QString& KeyLocation, const QString& ValueName);
    static bool DeleteValue(const QString& KeyLocation, const QString& ValueName);
};

} // namespace Vantrel
