#pragma once

#include "DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace Platform {

/// How deep a key may lie below its hive: a key made or moved deeper is refused.
inline constexpr int MaxKeyDepth = 512;

/// A predefined root key (hive). Any other number is a valid value of the type that names no hive.
enum class HKEY : std::uint32_t {};

inline constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};
inline constexpr HKEY HKEY_USERS{0x80000003u};
inline constexpr HKEY HKEY_PERFORMANCE_DATA{0x80000004u};
inline constexpr HKEY HKEY_CURRENT_CONFIG{0x80000005u};
inline constexpr HKEY HKEY_DYN_DATA{0x80000006u};

/// Access rights of an opened key. The two view flags are accepted; the store has one view.
inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_WOW64_64KEY = 0x0100;
inline constexpr std::uint32_t KEY_WOW64_32KEY = 0x0200;
inline constexpr std::uint32_t KEY_READ = 0x20019;
inline constexpr std::uint32_t KEY_WRITE = 0x20006;
inline constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

/// The stored kind of a value, numbered as the registry's export format numbers it.
/// Kinds without a name here are kept and copied as raw bytes.
enum class TRegValueKind : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
    DWordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    QWord = 11,
};

/// A value's kind as the registry class reports it; unnamed raw kinds are rdUnknown.
enum class TRegDataType : std::uint8_t { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary, rdMultiString, rdInt64 };

struct TRegDataInfo {
    TRegDataType RegData = TRegDataType::rdUnknown;
    int DataSize = 0; ///< bytes
};

/// A value's bytes exactly as stored (strings as UTF-16 LE with their terminating zero).
struct TRegRawValue {
    TRegValueKind Kind = TRegValueKind::None;
    QByteArray Data;

    bool operator==(const TRegRawValue&) const = default;
};

/// String data as stored: UTF-16 LE with a terminating zero.
QByteArray EncodeRegString(const QString& text);
/// The text of string data up to its first zero code unit.
QString DecodeRegString(const QByteArray& data);
/// Multi-string data: each non-empty item with its zero, then one more zero.
QByteArray EncodeRegMultiString(const QStringList& items);
QStringList DecodeRegMultiString(const QByteArray& data);

/// Canonical name of a hive ("HKEY_LOCAL_MACHINE"); empty for a number that names no hive.
QString HiveName(HKEY hive);
/// Whether the hive is machine-wide (only an administrator may change it) or per-user.
bool IsMachineHive(HKEY hive);
/// The database file of a hive: per-user hives in the user's data folder, machine hives in a
/// system folder, both in QOR_REGISTRY_DIR when it is set. Raises for a number that names no hive.
QString RegistryHiveFile(HKEY hive);
/// Every folder that may hold hive databases: the per-user folder, the machine folder and the
/// QOR_REGISTRY_DIR override when it is set.
QStringList RegistryStoreFolders();

class THiveStore;

/// The registry class: a root key, an access mask and at most one open key at a time.
/// Key names are case-insensitive and keep their case; a key path separates names with "\",
/// a path beginning with "\" starts at the root, any other is relative to the open key (or the
/// root when none is open). Failures raise Platform::Exception. Each change is one transaction.
class TRegistry {
public:
    explicit TRegistry(std::uint32_t access = KEY_ALL_ACCESS);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return FRootKey; }
    void SetRootKey(HKEY rootKey); ///< closes the open key
    std::uint32_t Access() const { return FAccess; }
    void SetAccess(std::uint32_t access) { FAccess = access; }
    /// Path of the open key below the root, without leading or trailing "\"; empty for none.
    const QString& CurrentPath() const { return FCurrentPath; }
    bool HasCurrentKey() const { return FCurrentKey.has_value(); }

    /// Opens a key; with canCreate a missing key is created with its missing parents (up to
    /// MaxKeyDepth levels deep; deeper raises).
    /// False when the key does not exist (and may not be created). Asking for write access to a
    /// hive that the process may not change raises.
    bool OpenKey(const QString& key, bool canCreate);
    /// Closes the open key and lets go of the hive's database unless a transaction or another
    /// registry object of the thread still uses it.
    void CloseKey();
    /// Creates the key with its missing parents; true also when it existed already. Raises for
    /// a key deeper than MaxKeyDepth.
    bool CreateKey(const QString& key);
    bool KeyExists(const QString& key);
    /// Deletes the key with all its subkeys and values; false when it does not exist.
    bool DeleteKey(const QString& key);
    /// Copies a key with its values and subkeys to newName and, with deleteSource, removes the
    /// source, all in one transaction. Nothing happens (false) when the source is missing or
    /// newName exists as another key; renaming a key to another case of its own name is allowed.
    /// Raises when the moved tree would reach deeper than MaxKeyDepth.
    bool MoveKey(const QString& oldName, const QString& newName, bool deleteSource);

    QStringList GetKeyNames();   ///< subkeys of the open key, sorted case-insensitively
    QStringList GetValueNames(); ///< values of the open key, in the order they were created
    bool ValueExists(const QString& name);
    bool DeleteValue(const QString& name);
    std::optional<TRegDataInfo> GetDataInfo(const QString& name);
    int GetDataSize(const QString& name); ///< -1 when the value does not exist
    TRegDataType GetDataType(const QString& name);

    /// Empty for a missing value; raises for a value that is no string.
    QString ReadString(const QString& name);
    QStringList ReadMultiString(const QString& name);
    std::int32_t ReadInteger(const QString& name); ///< raises for a missing value or another kind
    std::int64_t ReadInt64(const QString& name);
    bool ReadBool(const QString& name) { return ReadInteger(name) != 0; }
    double ReadFloat(const QString& name); ///< an 8-byte binary value
    double ReadCurrency(const QString& name); ///< an 8-byte binary of ten-thousandths
    TDateTime ReadDateTime(const QString& name) { return ReadFloat(name); }
    QByteArray ReadBinaryData(const QString& name);
    std::optional<TRegRawValue> ReadRawValue(const QString& name);
    /// Text form of any kind: strings as they are, multi-strings one per line, integers in
    /// decimal, other kinds as hexadecimal bytes separated by spaces. Empty for a missing value.
    QString GetDataAsString(const QString& name);

    void WriteString(const QString& name, const QString& value);
    void WriteExpandString(const QString& name, const QString& value);
    void WriteMultiString(const QString& name, const QStringList& value);
    void WriteInteger(const QString& name, std::int32_t value);
    void WriteInt64(const QString& name, std::int64_t value);
    void WriteBool(const QString& name, bool value) { WriteInteger(name, value ? 1 : 0); }
    void WriteFloat(const QString& name, double value);
    void WriteCurrency(const QString& name, double value);
    void WriteDateTime(const QString& name, TDateTime value) { WriteFloat(name, value); }
    void WriteBinaryData(const QString& name, const QByteArray& value);
    void WriteRawValue(const QString& name, const TRegRawValue& value);

private:
    friend class TRegistryTransaction;

    THiveStore& Store();
    std::int64_t RequireCurrentKey() const;
    void RequireWriteAccess();
    TRegRawValue ReadTyped(const QString& name, TRegValueKind kind, qsizetype size);

    std::uint32_t FAccess;
    HKEY FRootKey = HKEY_CURRENT_USER;
    std::shared_ptr<THiveStore> FStore;
    std::optional<std::int64_t> FCurrentKey;
    QString FCurrentPath;
};

/// Groups every change made to the hive of `registry` on this thread (by any TRegistry object)
/// into one transaction: committed by Commit, rolled back when destroyed before. Nests.
class TRegistryTransaction {
public:
    explicit TRegistryTransaction(TRegistry& registry);
    ~TRegistryTransaction();
    TRegistryTransaction(const TRegistryTransaction&) = delete;
    TRegistryTransaction& operator=(const TRegistryTransaction&) = delete;

    void Commit();

private:
    std::shared_ptr<THiveStore> FStore;
    bool FDone = false;
};

} // namespace Platform
