/*
 * Keeps a Windows-style registry in SQLite, one database file per hive. Keys form a tree of rows
 * linked by parent id under a fixed root row, and values hang on a key's id. A TRegistry parses a
 * path into names, walks the tree from the root or its current key and remembers the id it
 * reaches; typed reads and writes pass through ReadRawValue and WriteRawValue. Objects of one
 * thread share a THiveStore per file, and key or value changes run in a TRegistryTransaction,
 * which rolls back unless committed.
 */
#include "Registry.h"

#include "Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <vector>

namespace Platform {

namespace {

// Machine selects the default folder and the permissions of a new one. Name is also the database's
// file name, so changing it would leave an existing hive unfound.
struct THiveInfo {
    HKEY Hive;
    const char* Name;
    bool Machine;
};

constexpr THiveInfo Hives[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", true},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", false},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", true},
    {HKEY_USERS, "HKEY_USERS", true},
    {HKEY_PERFORMANCE_DATA, "HKEY_PERFORMANCE_DATA", true},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", true},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA", true},
};

// Null for a handle outside the table, which the callers have to handle.
const THiveInfo* FindHive(HKEY hive)
{
    const auto it = std::find_if(std::begin(Hives), std::end(Hives), [hive](const THiveInfo& h) { return h.Hive == hive; });
    return it == std::end(Hives) ? nullptr : it;
}

const QString StoreFolderName = QStringLiteral("qor-registry");
const QString MachineFolder = QStringLiteral("/var/lib/qor-registry");
constexpr int BusyTimeoutMs = 30'000;
// Must equal the id that the last Schema statement inserts, since relative and absolute paths
// start their walk here.
constexpr std::int64_t RootKeyId = 1;
// Either right is enough: the checks test whether the access mask shares at least one bit with
// this.
constexpr std::uint32_t WriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// A relative XDG_DATA_HOME is ignored. With HOME set to /home/user and no XDG_DATA_HOME the result
// is /home/user/.local/share.
QString UserDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    const QString home = qEnvironmentVariable("HOME");
    return (home.isEmpty() ? QDir::homePath() : home) + QStringLiteral("/.local/share");
}

QString DefaultHiveFolder(bool machine)
{
    return machine ? MachineFolder : UserDataFolder() + QLatin1Char('/') + StoreFolderName;
}

// The override serves user and machine hives alike; they then share one folder and differ by file
// name.
QString HiveFolder(bool machine)
{
    const QString overridden = qEnvironmentVariable("QOR_REGISTRY_DIR");
    return overridden.isEmpty() ? DefaultHiveFolder(machine) : overridden;
}

bool MayWrite(const QString& path, int mode)
{
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

// ---------------------------------------------------------------------------------------------
// SQLite access: every statement is a constant text; whatever comes from outside is bound.

[[noreturn]] void RaiseStoreError(sqlite3* db, const QString& hive)
{
    // SQLite reports the connection's latest error, so this must run before another call on db
    // replaces the message.
    throw Exception(QStringLiteral("The registry hive %1 cannot be used: %2")
                        .arg(hive, QString::fromUtf8(sqlite3_errmsg(db))));
}

// One prepared statement, finalized with the object. Parameters are numbered from 1, result
// columns from 0. The hive name is kept by reference and must outlive the statement.
class TStatement {
public:
    TStatement(sqlite3* db, const char* sql, const QString& hive) : FDb(db), FHive(hive)
    {
        // A throw here skips the destructor, but a failed prepare leaves the statement null, so
        // nothing leaks.
        if (sqlite3_prepare_v2(db, sql, -1, &FStatement, nullptr) != SQLITE_OK)
            RaiseStoreError(db, hive);
    }
    ~TStatement() { sqlite3_finalize(FStatement); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    TStatement& Bind(int index, std::int64_t value)
    {
        Check(sqlite3_bind_int64(FStatement, index, value));
        return *this;
    }
    TStatement& Bind(int index, const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        // The UTF-8 bytes die with this function, so SQLite is told to take its own copy.
        Check(sqlite3_bind_text(FStatement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    TStatement& Bind(int index, const QByteArray& value)
    {
        // A non-null pointer keeps an empty value a zero-length blob rather than NULL.
        Check(sqlite3_bind_blob(FStatement, index, value.isEmpty() ? "" : value.constData(), int(value.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }

    /// True while rows come.
    bool Step()
    {
        const int rc = sqlite3_step(FStatement);
        if (rc == SQLITE_ROW)
            return true;
        // Whatever is neither a row nor the end is an error, such as a broken constraint or a lock
        // still held after the busy timeout.
        if (rc != SQLITE_DONE)
            RaiseStoreError(FDb, FHive);
        return false;
    }
    void Run()
    {
        while (Step()) {
        }
    }

    std::int64_t Int(int column) const { return sqlite3_column_int64(FStatement, column); }
    QString Text(int column) const
    {
        // The text is fetched before its length, because sqlite3_column_bytes then counts the
        // bytes of this UTF-8 form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(FStatement, column));
    }
    QByteArray Blob(int column) const
    {
        // The bytes are copied, as SQLite's pointer is valid just until the next step or the end
        // of the statement.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(FStatement, column));
        return QByteArray(data, sqlite3_column_bytes(FStatement, column));
    }

private:
    void Check(int rc)
    {
        if (rc != SQLITE_OK)
            RaiseStoreError(FDb, FHive);
    }

    sqlite3* FDb;
    const QString& FHive;
    sqlite3_stmt* FStatement = nullptr;
};

// UNIQUE(parent, folded) keeps two sibling keys from differing by case alone, and the same holds
// for the values of one key. Deleting a key removes its values by cascade. Every statement
// tolerates what already exists, so running the list again on a complete database changes nothing.
constexpr const char* Schema[] = {
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " UNIQUE(parent, folded))",
    "CREATE TABLE IF NOT EXISTS key_values("
    " key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL,"
    " folded TEXT NOT NULL,"
    " kind INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE(key, folded))",
    "INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES(1, NULL, '', '')",
};

// Lookups and the unique constraints compare this form, while the name column keeps the case for
// display. Stored rows hold its result, so another folding rule would miss existing entries.
QString Folded(const QString& name)
{
    return name.toCaseFolded();
}

} // namespace

// ---------------------------------------------------------------------------------------------

/// One hive database, shared by every TRegistry object of a thread that uses the hive, so that
/// a transaction can span several of them.
class THiveStore {
public:
    // Opens nothing yet: the first read of an existing file or the first transaction does that.
    THiveStore(QString hiveName, QString file, bool machine)
        : FHiveName(std::move(hiveName)), FFile(std::move(file)), FMachine(machine)
    {
    }
    ~THiveStore()
    {
        if (FDb)
            sqlite3_close(FDb);
    }
    THiveStore(const THiveStore&) = delete;
    THiveStore& operator=(const THiveStore&) = delete;

    const QString& HiveName() const { return FHiveName; }

    /// The connection for reading; null while the hive has no database yet (an empty hive).
    sqlite3* Reader()
    {
        // Reading must not create a database, so a missing file stays missing. Where writing is
        // permitted the connection is opened for it at once, which spares a later transaction the
        // reopening.
        if (!FDb && QFileInfo::exists(FFile))
            Open(MayChange() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
        // Checked again on each call until the tables are there, since another process may create
        // them after this connection was opened.
        if (FDb && !FSchemaReady)
            FSchemaReady = HasSchema();
        return FSchemaReady ? FDb : nullptr;
    }
    /// The connection inside a write transaction.
    sqlite3* Writer() const { return FDb; }

    void RequireWritable() const
    {
        if (!MayChange())
            throw Exception(QStringLiteral("Access to the registry hive %1 is denied.").arg(FHiveName));
    }

    void Begin()
    {
        // Only the outermost level opens the database and takes the lock; deeper levels are
        // savepoints within it.
        if (FDepth == 0) {
            RequireWritable();
            // A connection opened for reading cannot be upgraded, so it is closed and opened anew.
            if (!FDb || FReadOnly)
                Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            // The flag is false after every fresh open, even when the tables exist.
            if (!FSchemaReady)
                CreateSchema();
            // IMMEDIATE takes the write lock now. With a deferred lock, a transaction that reads
            // first could fail at its first write because another writer came between.
            Execute("BEGIN IMMEDIATE");
        } else {
            // The levels share one savepoint name; SQLite resolves it to the innermost open one.
            Execute("SAVEPOINT nested");
        }
        // Counted after the statement succeeded, so a failed Begin leaves the depth as it was.
        ++FDepth;
    }
    void Commit()
    {
        // At depth 2 this releases the savepoint and goes to 1; at depth 1 it commits and goes to
        // 0. If the statement raises, the depth is unchanged and the later rollback still
        // addresses the right level.
        Execute(FDepth == 1 ? "COMMIT" : "RELEASE nested");
        --FDepth;
    }
    // Runs from a destructor, perhaps while another exception is under way, so errors are not
    // reported. ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE removes
    // it.
    void Rollback() noexcept
    {
        --FDepth;
        if (FDepth == 0)
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        else
            sqlite3_exec(FDb, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
    }

private:
    /// Machine hives live in a folder that only an administrator may write; the check uses the
    /// effective ids, the same test the file system applies.
    bool MayChange() const
    {
        const QFileInfo file(FFile);
        QString folder = file.absolutePath();
        // The folder counts too, because SQLite creates its journal files beside the database.
        if (file.exists())
            return MayWrite(FFile, W_OK) && MayWrite(folder, W_OK | X_OK);
        // Without a database the nearest existing folder decides, as the missing ones would be
        // created in it. If /var/lib/qor-registry is absent, /var/lib is tested. The climb ends at
        // the file system's root.
        while (!QFileInfo::exists(folder))
            folder = QFileInfo(folder).absolutePath();
        return MayWrite(folder, W_OK | X_OK);
    }

    // Replaces the current connection, so it must not run inside a transaction; Begin and Reader
    // call it accordingly.
    void Open(int flags)
    {
        if (FDb) {
            sqlite3_close(FDb);
            FDb = nullptr;
        }
        FReadOnly = (flags & SQLITE_OPEN_READWRITE) == 0;
        // What was known about the tables belongs to the previous connection.
        FSchemaReady = false;
        if (!FReadOnly) {
            const QString folder = QFileInfo(FFile).absolutePath();
            if (!QDir().mkpath(folder))
                throw Exception(QStringLiteral("Cannot create the registry folder \"%1\".").arg(folder));
            // A user's hive folder is closed to other users; a machine folder keeps its mode so
            // that they can still read it.
            if (!FMachine)
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // SQLite usually hands back a connection even when opening fails, which still has to be
        // closed. It is null when memory ran out, and closing null does nothing.
        if (sqlite3_open_v2(QFile::encodeName(FFile).constData(), &FDb, flags, nullptr) != SQLITE_OK) {
            // Copied before the close, which invalidates the message.
            const QString reason = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : QStringLiteral("out of memory");
            sqlite3_close(FDb);
            FDb = nullptr;
            throw Exception(QStringLiteral("The registry hive %1 cannot be used: %2").arg(FHiveName, reason));
        }
        // A lock held by another connection is waited for up to 30 seconds before the call fails.
        sqlite3_busy_timeout(FDb, BusyTimeoutMs);
        // The settings below concern writing, and switching the journal mode would need write
        // access.
        if (FReadOnly)
            return;
        // Enforcement is set per connection and cannot be switched inside a transaction. Without
        // it, deleting a key would leave its values behind.
        Execute("PRAGMA foreign_keys = ON");
        // With a write-ahead log, readers go on seeing the last committed state while a writer
        // works.
        Execute("PRAGMA journal_mode = WAL");
        // In this journal mode a power failure may lose the latest commits but does not corrupt
        // the database.
        Execute("PRAGMA synchronous = NORMAL");
        // Keep the journal files when the last writer closes, so that readers without write
        // permission (a user reading a machine hive) can still open the hive.
        int persist = 1;
        sqlite3_file_control(FDb, nullptr, SQLITE_FCNTL_PERSIST_WAL, &persist);
        // Registry objects are short-lived; the journal is folded back by the automatic
        // checkpoints of later writes instead of a synchronised checkpoint at every close.
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    bool HasSchema()
    {
        TStatement tables(FDb, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'key_values')",
                          FHiveName);
        // Both tables must be there; a file with none or one of them counts as an empty hive.
        return tables.Step() && tables.Int(0) == 2;
    }

    /// In a transaction of its own, so that a change rolled back later never takes the tables with it.
    void CreateSchema()
    {
        Execute("BEGIN IMMEDIATE");
        try {
            for (const char* statement : Schema)
                Execute(statement);
            Execute("COMMIT");
        } catch (...) {
            // Undoes a half-built schema and frees the write lock; the original exception goes on
            // to the caller.
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        FSchemaReady = true;
    }

    void Execute(const char* sql)
    {
        if (sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            RaiseStoreError(FDb, FHiveName);
    }

    QString FHiveName;
    QString FFile;
    bool FMachine;
    sqlite3* FDb = nullptr;
    bool FReadOnly = false;
    bool FSchemaReady = false;
    // Open transaction levels: 0 for none, 1 for the real transaction, higher numbers for
    // savepoints.
    int FDepth = 0;
};

namespace {

// Hands out this thread's existing store for the hive's file or makes a new one. The map holds
// weak references, so the connection closes when the last registry object or transaction lets go
// of it.
std::shared_ptr<THiveStore> OpenHiveStore(HKEY hive)
{
    // A database connection must not be used across fork(): a child process opens its own.
    struct TShared {
        pid_t Process;
        std::weak_ptr<THiveStore> Store;
    };
    thread_local std::map<QString, TShared> stores;
    // The file is the map's key, so a changed QOR_REGISTRY_DIR leads to a different store.
    const QString file = RegistryHiveFile(hive);
    const pid_t process = getpid();
    std::erase_if(stores, [](const auto& entry) { return entry.second.Store.expired(); });
    const auto found = stores.find(file);
    // After a fork the child inherits the map, but its process id differs from the recorded one,
    // so it falls through to a new store.
    if (found != stores.end() && found->second.Process == process)
        if (auto existing = found->second.Store.lock())
            return existing;
    auto store = std::make_shared<THiveStore>(HiveName(hive), file, IsMachineHive(hive));
    stores[file] = {process, store};
    return store;
}

// ---------------------------------------------------------------------------------------------
// Key paths and the key tree.

struct TKeyPath {
    bool Valid = true;
    bool Absolute = false;
    QStringList Names;
};

// "\Software\App\" gives an absolute path with the names Software and App. An empty name between
// two backslashes makes the path invalid. An empty text or a single backslash is valid without
// names and stands for the starting key itself.
TKeyPath ParseKeyPath(QString path)
{
    TKeyPath result;
    result.Absolute = path.startsWith(QLatin1Char('\\'));
    if (result.Absolute)
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    if (path.isEmpty())
        return result;
    result.Names = path.split(QLatin1Char('\\'));
    result.Valid = std::none_of(result.Names.cbegin(), result.Names.cend(), [](const QString& n) { return n.isEmpty(); });
    return result;
}

// The comparison uses the folded name, so "SOFTWARE" finds a key stored as "Software".
std::optional<std::int64_t> FindChild(sqlite3* db, const QString& hive, std::int64_t parent, const QString& name)
{
    TStatement find(db, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2", hive);
    find.Bind(1, parent).Bind(2, Folded(name));
    if (find.Step())
        return find.Int(0);
    return std::nullopt;
}

// Without names the starting key is returned even when db is null, which lets the root be opened
// before the hive has a database.
std::optional<std::int64_t> FindKey(sqlite3* db, const QString& hive, std::int64_t start, const QStringList& names)
{
    std::optional<std::int64_t> key = start;
    for (const QString& name : names) {
        if (!db)
            return std::nullopt;
        key = FindChild(db, hive, *key, name);
        if (!key)
            return std::nullopt;
    }
    return key;
}

// Does not look for an existing key: a duplicate breaks the unique constraint and raises, so
// callers search first.
std::int64_t AddChild(sqlite3* db, const QString& hive, std::int64_t parent, const QString& name)
{
    TStatement insert(db, "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)", hive);
    insert.Bind(1, parent).Bind(2, name).Bind(3, Folded(name)).Run();
    return sqlite3_last_insert_rowid(db);
}

/// Levels below the hive's root: 0 for the root, 1 for a key directly under it.
std::int64_t KeyDepth(sqlite3* db, const QString& hive, std::int64_t key)
{
    // The walk begins with the key at 0 and adds 1 per parent. For a key directly under the root
    // it visits the key at 0 and the root at 1, then stops because the root has no parent; the
    // maximum is 1.
    TStatement depth(db,
                     "WITH RECURSIVE up(id, depth) AS (SELECT ?1, 0 UNION ALL"
                     " SELECT keys.parent, up.depth + 1 FROM keys JOIN up ON keys.id = up.id"
                     " WHERE keys.parent IS NOT NULL)"
                     " SELECT max(depth) FROM up",
                     hive);
    depth.Bind(1, key);
    return depth.Step() ? depth.Int(0) : 0;
}

/// Levels of subkeys below a key: 0 for a key without subkeys.
std::int64_t TreeHeight(sqlite3* db, const QString& hive, std::int64_t key)
{
    // The same walk downwards: for a key A holding B, which holds C, the depths are 0, 1 and 2, so
    // the height is 2.
    TStatement height(db,
                      "WITH RECURSIVE tree(id, depth) AS (SELECT ?1, 0 UNION ALL"
                      " SELECT keys.id, tree.depth + 1 FROM keys JOIN tree ON keys.parent = tree.id)"
                      " SELECT max(depth) FROM tree",
                      hive);
    height.Bind(1, key);
    return height.Step() ? height.Int(0) : 0;
}

void RequireDepthAllowed(std::int64_t depth, const QString& key)
{
    if (depth > MaxKeyDepth)
        throw Exception(QStringLiteral("The registry key %1 would lie %2 levels deep; keys may lie at most %3 levels deep.")
                            .arg(key)
                            .arg(depth)
                            .arg(MaxKeyDepth));
}

// Needs an open write transaction. Names that exist are reused and the rest are added, so a full
// match just returns its id.
std::int64_t CreateKeyPath(sqlite3* db, const QString& hive, std::int64_t start, const QStringList& names)
{
    // Checked for the whole path before a key is added: a start at depth 2 and 3 names reach depth
    // 5.
    RequireDepthAllowed(KeyDepth(db, hive, start) + names.size(), names.join(QLatin1Char('\\')));
    std::int64_t key = start;
    for (const QString& name : names) {
        const auto child = FindChild(db, hive, key, name);
        key = child ? *child : AddChild(db, hive, key, name);
    }
    return key;
}

/// Deletes a key with its subtree, the deepest level first: letting the foreign-key cascade
/// walk a deep tree in one go would run into SQLite's limit of trigger recursion.
void DeleteKeyTree(sqlite3* db, const QString& hive, std::int64_t key)
{
    // A height of 2 takes three rounds, levels 2, 1 and 0, the last removing the key itself. Each
    // round deletes keys that have no subkeys left, so the cascade reaches just their values.
    for (std::int64_t level = TreeHeight(db, hive, key); level >= 0; --level) {
        TStatement remove(db,
                          "WITH RECURSIVE tree(id, depth) AS (SELECT ?1, 0 UNION ALL"
                          " SELECT keys.id, tree.depth + 1 FROM keys JOIN tree ON keys.parent = tree.id"
                          " WHERE tree.depth < ?2)"
                          " DELETE FROM keys WHERE id IN (SELECT id FROM tree WHERE depth = ?2)",
                          hive);
        remove.Bind(1, key).Bind(2, level).Run();
    }
}

bool IsSameOrBelow(sqlite3* db, const QString& hive, std::int64_t key, std::int64_t ancestor)
{
    // Climbs from the key to the root, whose missing parent yields no row and ends the loop. A key
    // counts as below itself.
    for (std::optional<std::int64_t> current = key; current;) {
        if (*current == ancestor)
            return true;
        TStatement step(db, "SELECT parent FROM keys WHERE id = ?1 AND parent IS NOT NULL", hive);
        step.Bind(1, *current);
        current = step.Step() ? std::optional(step.Int(0)) : std::nullopt;
    }
    return false;
}

// Merges into the target: values of the same name are replaced and existing subkeys reused. The
// target must not lie inside the source, or the copy would meet its own output; MoveKey rules that
// out first.
void CopyKeyTree(sqlite3* db, const QString& hive, std::int64_t from, std::int64_t to)
{
    TStatement values(db,
                      "INSERT OR REPLACE INTO key_values(key, name, folded, kind, data)"
                      " SELECT ?2, name, folded, kind, data FROM key_values WHERE key = ?1 ORDER BY rowid",
                      hive);
    values.Bind(1, from).Bind(2, to).Run();

    // The children are collected before the recursion, so the keys it inserts cannot change a
    // query still running.
    std::vector<std::pair<std::int64_t, QString>> children;
    TStatement subkeys(db, "SELECT id, name FROM keys WHERE parent = ?1 ORDER BY folded", hive);
    subkeys.Bind(1, from);
    while (subkeys.Step())
        children.emplace_back(subkeys.Int(0), subkeys.Text(1));
    for (const auto& [child, name] : children) {
        const auto existing = FindChild(db, hive, to, name);
        CopyKeyTree(db, hive, child, existing ? *existing : AddChild(db, hive, to, name));
    }
}

// ---------------------------------------------------------------------------------------------
// Integers are stored little-endian.

template <class T>
QByteArray EncodeLittleEndian(T value)
{
    // As a 32-bit integer, 258 becomes the bytes 02 01 00 00 whatever the processor's byte order.
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

template <class T>
T DecodeLittleEndian(const QByteArray& data)
{
    // Reads sizeof(T) bytes without looking at the size, so callers must have checked the length.
    return qFromLittleEndian<T>(data.constData());
}

// Kinds without a case of their own become rdUnknown; ReadBinaryData returns those as raw bytes
// and GetDataAsString shows them as hex.
TRegDataType DataTypeOf(TRegValueKind kind)
{
    switch (kind) {
    case TRegValueKind::String: return TRegDataType::rdString;
    case TRegValueKind::ExpandString: return TRegDataType::rdExpandString;
    case TRegValueKind::DWord: return TRegDataType::rdInteger;
    case TRegValueKind::Binary: return TRegDataType::rdBinary;
    case TRegValueKind::MultiString: return TRegDataType::rdMultiString;
    case TRegValueKind::QWord: return TRegDataType::rdInt64;
    default: return TRegDataType::rdUnknown;
    }
}

[[noreturn]] void RaiseGetDataFailed(const QString& name)
{
    throw Exception(QStringLiteral("Failed to get data for '%1'").arg(name));
}

[[noreturn]] void RaiseInvalidType(const QString& name)
{
    throw Exception(QStringLiteral("Invalid data type for '%1'").arg(name));
}

// Currency values are stored as whole ten-thousandths, so 12.5 is kept as 125000.
constexpr double CurrencyScale = 10000.0;

} // namespace

// ---------------------------------------------------------------------------------------------

QByteArray EncodeRegString(const QString& text)
{
    // UTF-16 with the low byte first and a closing zero unit: "A" becomes 41 00 00 00. The
    // terminator counts in the stored size, so GetDataSize gives 4 for it.
    QByteArray bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes + QByteArray(2, '\0');
}

namespace {

char16_t CodeUnitAt(const QByteArray& data, qsizetype i)
{
    // Both i and i + 1 must lie inside data. The unsigned casts keep bytes from 80 up from turning
    // negative and spoiling the other half.
    return char16_t(std::uint8_t(data[i]) | (std::uint8_t(data[i + 1]) << 8));
}

} // namespace

QString DecodeRegString(const QByteArray& data)
{
    QString text;
    // Ends at the first zero unit or at the end of the data, so a missing terminator is accepted.
    // A single byte left over at the end is ignored.
    for (qsizetype i = 0; i + 1 < data.size() && CodeUnitAt(data, i) != 0; i += 2)
        text.append(QChar(CodeUnitAt(data, i)));
    return text;
}

QByteArray EncodeRegMultiString(const QStringList& items)
{
    // The items A and B become 41 00 00 00 42 00 00 00 00 00. An empty list is just the closing
    // zero unit.
    QByteArray data;
    for (const QString& item : items)
        if (!item.isEmpty()) // an empty item would end the list early
            data += EncodeRegString(item);
    return data + QByteArray(2, '\0');
}

QStringList DecodeRegMultiString(const QByteArray& data)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        const char16_t unit = CodeUnitAt(data, i);
        if (unit != 0) {
            current.append(QChar(unit));
        } else if (current.isEmpty()) {
            break; // the empty string that ends the list
        } else {
            items.append(current);
            current.clear();
        }
    }
    // Data that ends without a terminator still yields its last item.
    if (!current.isEmpty())
        items.append(current);
    return items;
}

// An unknown handle gives an empty name here and false in IsMachineHive, whereas RegistryHiveFile
// raises.
QString HiveName(HKEY hive)
{
    const THiveInfo* info = FindHive(hive);
    return info ? QString::fromLatin1(info->Name) : QString();
}

bool IsMachineHive(HKEY hive)
{
    const THiveInfo* info = FindHive(hive);
    return info && info->Machine;
}

QString RegistryHiveFile(HKEY hive)
{
    const THiveInfo* info = FindHive(hive);
    if (!info)
        throw Exception(QStringLiteral("The registry hive 0x%1 does not exist.")
                            .arg(static_cast<std::uint32_t>(hive), 8, 16, QLatin1Char('0')));
    // Without an override HKEY_LOCAL_MACHINE lies in /var/lib/qor-registry/HKEY_LOCAL_MACHINE.db.
    return HiveFolder(info->Machine) + QLatin1Char('/') + QString::fromLatin1(info->Name) + QStringLiteral(".db");
}

QStringList RegistryStoreFolders()
{
    // The default folders stay in the list when an override is set, which then comes third.
    QStringList folders = {DefaultHiveFolder(false), DefaultHiveFolder(true)};
    const QString overridden = qEnvironmentVariable("QOR_REGISTRY_DIR");
    if (!overridden.isEmpty())
        folders.append(overridden);
    return folders;
}

TRegistryTransaction::TRegistryTransaction(TRegistry& registry)
{
    // Called for its effect: it makes sure that the registry object has a store to share.
    registry.Store();
    // The shared reference keeps the connection open even if the registry object closes its key
    // during the transaction.
    FStore = registry.FStore;
    FStore->Begin();
}

TRegistryTransaction::~TRegistryTransaction()
{
    // Covers exceptions and early returns alike, such as DeleteKey not finding its key.
    if (!FDone)
        FStore->Rollback();
}

void TRegistryTransaction::Commit()
{
    FStore->Commit();
    // Set after the store has committed, so a commit that raises still ends in a rollback.
    FDone = true;
}

TRegistry::TRegistry(std::uint32_t access) : FAccess(access) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY rootKey)
{
    // Key ids and the store belong to one hive, so they must be dropped before another root is
    // chosen.
    CloseKey();
    FRootKey = rootKey;
}

// Binds the object to its hive on first use; CloseKey undoes this, and the next call looks the
// store up again.
THiveStore& TRegistry::Store()
{
    if (!FStore)
        FStore = OpenHiveStore(FRootKey);
    return *FStore;
}

std::int64_t TRegistry::RequireCurrentKey() const
{
    if (!FCurrentKey)
        throw Exception(QStringLiteral("No registry key is open."));
    return *FCurrentKey;
}

void TRegistry::RequireWriteAccess()
{
    // Checks the rights asked for at construction first, then whether the file system permits the
    // change.
    if ((FAccess & WriteRights) == 0)
        throw Exception(QStringLiteral("The registry key was opened for reading only."));
    Store().RequireWritable();
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    const TKeyPath path = ParseKeyPath(key);
    if (!path.Valid)
        return false;
    // With write rights requested, a hive that cannot be changed raises at opening instead of at
    // the first write.
    if (FAccess & WriteRights)
        Store().RequireWritable();
    // A path without a leading backslash starts at the current key, or at the root when none is
    // open.
    const std::int64_t start = path.Absolute || !FCurrentKey ? RootKeyId : *FCurrentKey;
    std::optional<std::int64_t> found;
    if (canCreate && !path.Names.isEmpty()) {
        TRegistryTransaction transaction(*this);
        found = CreateKeyPath(Store().Writer(), Store().HiveName(), start, path.Names);
        transaction.Commit();
    } else {
        found = FindKey(Store().Reader(), Store().HiveName(), start, path.Names);
    }
    if (!found)
        return false;
    QStringList fullPath;
    // With "Software" open, "App" gives "Software\App", while "\App" gives "App". The names keep
    // the case the caller used, which may differ from the stored one.
    if (!path.Absolute && FCurrentKey && !FCurrentPath.isEmpty())
        fullPath.append(FCurrentPath);
    fullPath.append(path.Names);
    // Changed at the very end, so a failed open leaves the previous key current.
    FCurrentKey = found;
    FCurrentPath = fullPath.join(QLatin1Char('\\'));
    return true;
}

void TRegistry::CloseKey()
{
    FCurrentKey.reset();
    FCurrentPath.clear();
    FStore.reset();
}

// An invalid or empty path raises here, where OpenKey would return false. A key that already
// exists counts as success, and the current key stays as it is.
bool TRegistry::CreateKey(const QString& key)
{
    const TKeyPath path = ParseKeyPath(key);
    if (!path.Valid || path.Names.isEmpty())
        throw Exception(QStringLiteral("Failed to create key %1").arg(key));
    TRegistryTransaction transaction(*this);
    const std::int64_t start = path.Absolute || !FCurrentKey ? RootKeyId : *FCurrentKey;
    CreateKeyPath(Store().Writer(), Store().HiveName(), start, path.Names);
    transaction.Commit();
    return true;
}

bool TRegistry::KeyExists(const QString& key)
{
    const TKeyPath path = ParseKeyPath(key);
    if (!path.Valid)
        return false;
    const std::int64_t start = path.Absolute || !FCurrentKey ? RootKeyId : *FCurrentKey;
    return FindKey(Store().Reader(), Store().HiveName(), start, path.Names).has_value();
}

// Removes the subkeys and their values too. False covers an unusable path, one without names such
// as the root's, and a key that does not exist.
bool TRegistry::DeleteKey(const QString& key)
{
    const TKeyPath path = ParseKeyPath(key);
    if (!path.Valid || path.Names.isEmpty())
        return false;
    RequireWriteAccess();
    TRegistryTransaction transaction(*this);
    sqlite3* db = Store().Writer();
    const std::int64_t start = path.Absolute || !FCurrentKey ? RootKeyId : *FCurrentKey;
    const auto found = FindKey(db, Store().HiveName(), start, path.Names);
    if (!found)
        return false;
    DeleteKeyTree(db, Store().HiveName(), *found);
    transaction.Commit();
    return true;
}

// Moves or copies a key with its subtree, creating missing parents of the destination. Since it is
// one transaction, a failure on the way also takes back those parents.
bool TRegistry::MoveKey(const QString& oldName, const QString& newName, bool deleteSource)
{
    const TKeyPath from = ParseKeyPath(oldName);
    TKeyPath to = ParseKeyPath(newName);
    if (!from.Valid || !to.Valid || from.Names.isEmpty() || to.Names.isEmpty())
        return false;
    RequireWriteAccess();
    TRegistryTransaction transaction(*this);
    sqlite3* db = Store().Writer();
    const QString& hive = Store().HiveName();
    const auto source = FindKey(db, hive, from.Absolute || !FCurrentKey ? RootKeyId : *FCurrentKey, from.Names);
    if (!source)
        return false;
    const std::int64_t destinationStart = to.Absolute || !FCurrentKey ? RootKeyId : *FCurrentKey;
    const auto existing = FindKey(db, hive, destinationStart, to.Names);
    // An occupied destination is refused, except when a move meets the source itself: that lets
    // "app" be renamed to "App", which folds to the same name.
    if (existing && (*existing != *source || !deleteSource))
        return false;
    const QString newKeyName = to.Names.takeLast();
    const std::int64_t destinationParent = CreateKeyPath(db, hive, destinationStart, to.Names);
    // Moving a key below itself would cut the subtree off from the root and close it into a ring.
    if (IsSameOrBelow(db, hive, destinationParent, *source))
        throw Exception(QStringLiteral("Cannot move the registry key %1 into itself.").arg(oldName));
    // The deepest moved key sets the limit: a parent at depth 3 and a source of height 2 give 3 +
    // 1 + 2 = 6.
    RequireDepthAllowed(KeyDepth(db, hive, destinationParent) + 1 + TreeHeight(db, hive, *source), newName);
    if (deleteSource) {
        // Subkeys and values refer to the key by its id, so changing this one row carries the
        // whole subtree along.
        TStatement move(db, "UPDATE keys SET parent = ?1, name = ?2, folded = ?3 WHERE id = ?4", hive);
        move.Bind(1, destinationParent).Bind(2, newKeyName).Bind(3, Folded(newKeyName)).Bind(4, *source).Run();
    } else {
        CopyKeyTree(db, hive, *source, AddChild(db, hive, destinationParent, newKeyName));
    }
    transaction.Commit();
    return true;
}

QStringList TRegistry::GetKeyNames()
{
    const std::int64_t key = RequireCurrentKey();
    QStringList names;
    // A null reader means that the hive has no database yet, so the root is open but has no names
    // to list.
    if (sqlite3* db = Store().Reader()) {
        TStatement select(db, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded", Store().HiveName());
        select.Bind(1, key);
        while (select.Step())
            names.append(select.Text(0));
    }
    return names;
}

QStringList TRegistry::GetValueNames()
{
    const std::int64_t key = RequireCurrentKey();
    QStringList names;
    if (sqlite3* db = Store().Reader()) {
        // Row order is the order in which the values were first written; overwriting one keeps its
        // row and thus its place.
        TStatement select(db, "SELECT name FROM key_values WHERE key = ?1 ORDER BY rowid", Store().HiveName());
        select.Bind(1, key);
        while (select.Step())
            names.append(select.Text(0));
    }
    return names;
}

// Empty both for a missing value and for a hive without a database, but raises when no key is
// open. The kind is passed on as stored, even a number without a name in TRegValueKind.
std::optional<TRegRawValue> TRegistry::ReadRawValue(const QString& name)
{
    const std::int64_t key = RequireCurrentKey();
    sqlite3* db = Store().Reader();
    if (!db)
        return std::nullopt;
    TStatement select(db, "SELECT kind, data FROM key_values WHERE key = ?1 AND folded = ?2", Store().HiveName());
    select.Bind(1, key).Bind(2, Folded(name));
    if (!select.Step())
        return std::nullopt;
    return TRegRawValue{TRegValueKind(std::uint32_t(select.Int(0))), select.Blob(1)};
}

void TRegistry::WriteRawValue(const QString& name, const TRegRawValue& value)
{
    const std::int64_t key = RequireCurrentKey();
    // Rights are checked before the transaction, so a refused write neither creates a database nor
    // takes the lock.
    RequireWriteAccess();
    TRegistryTransaction transaction(*this);
    // An existing value keeps the case of its name, as keys do.
    TStatement upsert(Store().Writer(),
                      "INSERT INTO key_values(key, name, folded, kind, data) VALUES(?1, ?2, ?3, ?4, ?5)"
                      " ON CONFLICT(key, folded) DO UPDATE SET kind = excluded.kind, data = excluded.data",
                      Store().HiveName());
    upsert.Bind(1, key).Bind(2, name).Bind(3, Folded(name)).Bind(4, std::int64_t(value.Kind)).Bind(5, value.Data).Run();
    transaction.Commit();
}

bool TRegistry::ValueExists(const QString& name)
{
    return ReadRawValue(name).has_value();
}

bool TRegistry::DeleteValue(const QString& name)
{
    const std::int64_t key = RequireCurrentKey();
    RequireWriteAccess();
    TRegistryTransaction transaction(*this);
    sqlite3* db = Store().Writer();
    TStatement remove(db, "DELETE FROM key_values WHERE key = ?1 AND folded = ?2", Store().HiveName());
    remove.Bind(1, key).Bind(2, Folded(name)).Run();
    // Counts the rows of the DELETE just run, so it is read before another change on this
    // connection.
    const bool deleted = sqlite3_changes(db) > 0;
    transaction.Commit();
    return deleted;
}

std::optional<TRegDataInfo> TRegistry::GetDataInfo(const QString& name)
{
    const auto raw = ReadRawValue(name);
    if (!raw)
        return std::nullopt;
    return TRegDataInfo{DataTypeOf(raw->Kind), int(raw->Data.size())};
}

int TRegistry::GetDataSize(const QString& name)
{
    const auto info = GetDataInfo(name);
    // -1 tells a missing value from an empty one, whose size is 0.
    return info ? info->DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const QString& name)
{
    const auto info = GetDataInfo(name);
    // rdUnknown stands for a missing value as well as for an unlisted kind; GetDataInfo tells the
    // two apart.
    return info ? info->RegData : TRegDataType::rdUnknown;
}

// Guarantees the exact kind and length that DecodeLittleEndian relies on for the numeric readers.
TRegRawValue TRegistry::ReadTyped(const QString& name, TRegValueKind kind, qsizetype size)
{
    auto raw = ReadRawValue(name);
    if (!raw)
        RaiseGetDataFailed(name);
    if (raw->Kind != kind || raw->Data.size() != size)
        RaiseInvalidType(name);
    return std::move(*raw);
}

// A missing value reads as an empty text, unlike the numeric readers, which raise.
QString TRegistry::ReadString(const QString& name)
{
    const auto raw = ReadRawValue(name);
    if (!raw)
        return {};
    if (raw->Kind != TRegValueKind::String && raw->Kind != TRegValueKind::ExpandString)
        RaiseInvalidType(name);
    return DecodeRegString(raw->Data);
}

QStringList TRegistry::ReadMultiString(const QString& name)
{
    const auto raw = ReadRawValue(name);
    if (!raw)
        return {};
    if (raw->Kind != TRegValueKind::MultiString)
        RaiseInvalidType(name);
    return DecodeRegMultiString(raw->Data);
}

std::int32_t TRegistry::ReadInteger(const QString& name)
{
    return DecodeLittleEndian<std::int32_t>(ReadTyped(name, TRegValueKind::DWord, 4).Data);
}

std::int64_t TRegistry::ReadInt64(const QString& name)
{
    return DecodeLittleEndian<std::int64_t>(ReadTyped(name, TRegValueKind::QWord, 8).Data);
}

double TRegistry::ReadFloat(const QString& name)
{
    // Floats and currencies are both 8 bytes of kind Binary, so nothing stored tells them apart:
    // read a value with the method matching the one that wrote it.
    return std::bit_cast<double>(DecodeLittleEndian<std::uint64_t>(ReadTyped(name, TRegValueKind::Binary, 8).Data));
}

double TRegistry::ReadCurrency(const QString& name)
{
    return double(DecodeLittleEndian<std::int64_t>(ReadTyped(name, TRegValueKind::Binary, 8).Data)) / CurrencyScale;
}

QByteArray TRegistry::ReadBinaryData(const QString& name)
{
    auto raw = ReadRawValue(name);
    if (!raw)
        RaiseGetDataFailed(name);
    // Unlisted kinds are accepted too, as their bytes have no other typed reader.
    if (DataTypeOf(raw->Kind) != TRegDataType::rdBinary && DataTypeOf(raw->Kind) != TRegDataType::rdUnknown)
        RaiseInvalidType(name);
    return std::move(raw->Data);
}

QString TRegistry::GetDataAsString(const QString& name)
{
    const auto raw = ReadRawValue(name);
    if (!raw)
        return {};
    // Numbers of the wrong length leave the switch and are shown as hex like binary data: the
    // bytes 01 AB 00 give "01 AB 00".
    switch (DataTypeOf(raw->Kind)) {
    case TRegDataType::rdString:
    case TRegDataType::rdExpandString: return DecodeRegString(raw->Data);
    case TRegDataType::rdMultiString: return DecodeRegMultiString(raw->Data).join(QLatin1Char('\n'));
    case TRegDataType::rdInteger:
        if (raw->Data.size() == 4)
            return QString::number(DecodeLittleEndian<std::int32_t>(raw->Data));
        break;
    case TRegDataType::rdInt64:
        if (raw->Data.size() == 8)
            return QString::number(DecodeLittleEndian<std::int64_t>(raw->Data));
        break;
    default: break;
    }
    return QString::fromLatin1(raw->Data.toHex(' ').toUpper());
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    WriteRawValue(name, {TRegValueKind::String, EncodeRegString(value)});
}

void TRegistry::WriteExpandString(const QString& name, const QString& value)
{
    WriteRawValue(name, {TRegValueKind::ExpandString, EncodeRegString(value)});
}

void TRegistry::WriteMultiString(const QString& name, const QStringList& value)
{
    WriteRawValue(name, {TRegValueKind::MultiString, EncodeRegMultiString(value)});
}

void TRegistry::WriteInteger(const QString& name, std::int32_t value)
{
    WriteRawValue(name, {TRegValueKind::DWord, EncodeLittleEndian(value)});
}

void TRegistry::WriteInt64(const QString& name, std::int64_t value)
{
    WriteRawValue(name, {TRegValueKind::QWord, EncodeLittleEndian(value)});
}

void TRegistry::WriteFloat(const QString& name, double value)
{
    // The bit pattern is stored rather than a rounded number, so ReadFloat returns exactly the
    // same double.
    WriteRawValue(name, {TRegValueKind::Binary, EncodeLittleEndian(std::bit_cast<std::uint64_t>(value))});
}

void TRegistry::WriteCurrency(const QString& name, double value)
{
    // Rounds to four decimals: 1.23456 is stored as 12346 and reads back as 1.2346.
    WriteRawValue(name, {TRegValueKind::Binary, EncodeLittleEndian(std::llround(value * CurrencyScale))});
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value)
{
    WriteRawValue(name, {TRegValueKind::Binary, value});
}

} // namespace Platform
