/*
 * Works out the user's folders and the program's command line from environment variables,
 * user-dirs.dirs, the password database and /proc. The base folder functions share one pattern: an
 * absolute path in the variable wins, otherwise a default is used. EnvironmentValue builds on
 * them, so the Windows names lead to the same folders. UserDirectory and ElevatingUserFolders
 * share the user-dirs.dirs parser and the key table, but take the home and configuration folders
 * from different sources. Folders are worked out anew at each call; the program arguments are
 * kept.
 */
#include "Environment.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace Platform {

namespace {

QString AbsoluteEnvironmentFolder(const char* name, const QString& fallback)
{
    // The base-directory rules ignore relative values.
    const QString value = qEnvironmentVariable(name);
    // An unset variable reads as an empty string, which is not absolute, so unset, empty and
    // relative values all end at the fallback.
    return QDir::isAbsolutePath(value) ? value : fallback;
}

// EnvironmentValue calls this once the environment has given nothing. A name without a counterpart
// gives an empty string, which is passed on as the result.
QString WindowsNameFallback(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("LOCALAPPDATA"))
        return DataHomeFolder();
    if (upper == QLatin1String("APPDATA"))
        return ConfigHomeFolder();
    if (upper == QLatin1String("USERPROFILE"))
        return HomeFolder();
    if (upper == QLatin1String("TEMP") || upper == QLatin1String("TMP"))
        return TemporaryFolder();
    return {};
}

/// One value of user-dirs.dirs: "$HOME/relative" or "/absolute", quoted, backslash escapes.
QString ParseUserDirsValue(QStringView quoted, const QString& home)
{
    // The size test is needed because a single quote character both starts and ends the text, and
    // would ask for a slice of length -1.
    if (quoted.size() < 2 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"'))
        return {};
    QString value;
    const QStringView inner = quoted.sliced(1, quoted.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // The backslash is dropped and the next character taken as it is, so an escaped quote
        // gives a quote; a lone backslash at the very end is kept.
        if (inner[i] == u'\\' && i + 1 < inner.size())
            ++i;
        value += inner[i];
    }
    if (value == QLatin1String("$HOME"))
        return home;
    // Cutting the five characters of $HOME leaves the slash in place: $HOME/Music below /home/u
    // gives /home/u/Music. A text such as $HOMEwork matches neither test and is dropped as not
    // absolute.
    if (value.startsWith(QLatin1String("$HOME/")))
        return home + value.sliced(5);
    return QDir::isAbsolutePath(value) ? value : QString();
}

QHash<QString, QString> ReadUserDirsFile(const QString& configHome, const QString& home)
{
    QHash<QString, QString> entries;
    QFile file(configHome + QLatin1String("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    for (const QString& rawLine : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = rawLine.trimmed();
        // Position 0 means an empty key and -1 no assignment at all; both are skipped like comment
        // lines.
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u'#') || equals <= 0)
            continue;
        const QString value = ParseUserDirsValue(QStringView(line).sliced(equals + 1).trimmed(), home);
        // A rejected value leaves no entry, so UserDirectoryIn uses the default folder. For a
        // repeated key the last accepted value wins, because insert replaces.
        if (!value.isEmpty())
            entries.insert(line.left(equals).trimmed(), value);
    }
    return entries;
}

struct TUserDirectoryNames {
    const char* Key;
    const char* DefaultFolder;
};

// Indexed by the numeric value of TUserDirectory, so the rows must keep the enumeration's order:
// Downloads is 2 and finds XDG_DOWNLOAD_DIR.
constexpr TUserDirectoryNames UserDirectoryNames[] = {
    {"XDG_DESKTOP_DIR", "Desktop"}, {"XDG_DOCUMENTS_DIR", "Documents"}, {"XDG_DOWNLOAD_DIR", "Downloads"},
    {"XDG_MUSIC_DIR", "Music"},     {"XDG_PICTURES_DIR", "Pictures"},   {"XDG_VIDEOS_DIR", "Videos"},
};

QString UserDirectoryIn(const QHash<QString, QString>& configured, TUserDirectory directory, const QString& home)
{
    const TUserDirectoryNames& names = UserDirectoryNames[static_cast<std::size_t>(directory)];
    const QString folder = configured.value(QLatin1String(names.Key));
    return folder.isEmpty() ? home + u'/' + QLatin1String(names.DefaultFolder) : folder;
}

constexpr TUserDirectory AllUserDirectories[] = {TUserDirectory::Desktop, TUserDirectory::Documents,
                                                 TUserDirectory::Downloads, TUserDirectory::Music,
                                                 TUserDirectory::Pictures, TUserDirectory::Videos};

/// The home folder that the password database gives a user; empty for an unknown user.
QString PasswordHomeFolder(uid_t user)
{
    // The strings in entry point into this buffer, so it must live until the home folder is
    // decoded. An entry too large for it makes the call fail and counts as no home.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user is reported as success with found left null, so both must be tested.
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    const QString home = QFile::decodeName(found->pw_dir);
    return QDir::isAbsolutePath(home) ? QDir::cleanPath(home) : QString();
}

std::vector<QString> ReadOwnCommandLine()
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    std::vector<QString> arguments;
    if (!file.open(QIODevice::ReadOnly))
        return arguments;
    QByteArray bytes = file.readAll();
    // Each argument ends with a zero byte, and split would turn the last one into an extra empty
    // argument. Just one byte goes, so a real empty last argument survives.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    for (const QByteArray& argument : bytes.split('\0'))
        arguments.push_back(QFile::decodeName(argument));
    return arguments;
}

// An empty optional means neither read nor set yet, which differs from a stored but empty list. A
// function-local static is made at first use, so it also works for code that runs before main.
std::optional<std::vector<QString>>& StoredProgramArguments()
{
    static std::optional<std::vector<QString>> arguments;
    return arguments;
}

} // namespace

QString EnvironmentValue(const QString& name)
{
    // A variable that is set but empty is treated like an unset one and gets the fallback too.
    const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
    return value.isEmpty() ? WindowsNameFallback(name) : value;
}

QString HomeFolder()
{
    return QDir::homePath();
}

QString DataHomeFolder()
{
    return AbsoluteEnvironmentFolder("XDG_DATA_HOME", HomeFolder() + QLatin1String("/.local/share"));
}

QString ConfigHomeFolder()
{
    return AbsoluteEnvironmentFolder("XDG_CONFIG_HOME", HomeFolder() + QLatin1String("/.config"));
}

QString CacheHomeFolder()
{
    return AbsoluteEnvironmentFolder("XDG_CACHE_HOME", HomeFolder() + QLatin1String("/.cache"));
}

QString TemporaryFolder()
{
    return AbsoluteEnvironmentFolder("TMPDIR", QStringLiteral("/tmp"));
}

std::vector<QString> SystemDataFolders()
{
    std::vector<QString> folders;
    for (const QString& folder : qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders.push_back(folder);
    // The defaults come in when no absolute entry is left: rel:/opt/share gives just /opt/share,
    // while rel alone gives both defaults.
    if (folders.empty())
        folders = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return folders;
}

QString UserDirectory(TUserDirectory directory)
{
    return UserDirectoryIn(ReadUserDirsFile(ConfigHomeFolder(), HomeFolder()), directory, HomeFolder());
}

std::vector<QString> ElevatingUserFolders()
{
    std::vector<QString> folders;
    for (const char* name : {"PKEXEC_UID", "SUDO_UID"}) {
        bool valid = false;
        // An unset or malformed variable converts to 0; without the flag it would be taken for
        // user 0.
        const uint user = qEnvironmentVariable(name).toUInt(&valid);
        const QString home = valid ? PasswordHomeFolder(static_cast<uid_t>(user)) : QString();
        if (home.isEmpty())
            continue;
        // Built from the looked-up home, because DataHomeFolder and its kin read this process's
        // own environment.
        const QString dataHome = home + QLatin1String("/.local/share");
        const QString configHome = home + QLatin1String("/.config");
        // Each user found adds 13 folders: these seven and six user directories. When both
        // variables name the same user, the folders appear twice.
        folders.insert(folders.end(), {home, dataHome, configHome, home + QLatin1String("/.cache"),
                                       dataHome + QLatin1String("/applications"),
                                       dataHome + QLatin1String("/applications/Programs"),
                                       configHome + QLatin1String("/autostart")});
        const QHash<QString, QString> configured = ReadUserDirsFile(configHome, home);
        for (const TUserDirectory directory : AllUserDirectories)
            folders.push_back(UserDirectoryIn(configured, directory, home));
    }
    return folders;
}

// The first call reads the command line unless SetProgramArguments came before, and even an empty
// result is kept. The reference leads to the shared store, so a later SetProgramArguments changes
// what its holders see.
const std::vector<QString>& ProgramArguments()
{
    std::optional<std::vector<QString>>& stored = StoredProgramArguments();
    if (!stored)
        stored = ReadOwnCommandLine();
    return *stored;
}

void SetProgramArguments(std::vector<QString> arguments)
{
    StoredProgramArguments() = std::move(arguments);
}

} // namespace Platform
