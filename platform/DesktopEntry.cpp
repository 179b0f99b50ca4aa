/*
 * Stores shortcuts as desktop entry files and reads them back. Exec passes through two layers of
 * escaping: each word is quoted by the Exec rules first, then the whole line is escaped like any
 * other string value. Loading undoes them in the opposite order, the string escapes while the file
 * is read and the quoting afterwards. A target C:\x is thus quoted as "C:\\x" and written as
 * "C:\\\\x". Changing one direction of either layer requires the matching change in the other.
 */
#include "DesktopEntry.h"

#include "ProgramStart.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

const QString EntryGroup = QStringLiteral("[Desktop Entry]");

/// The string escapes of desktop entry values.
QString EscapeValue(const QString& value)
{
    QString escaped;
    // A space needs its escape only in first place, where the reader would otherwise drop it with
    // the blanks that may follow the equals sign.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            escaped += QLatin1String("\\\\");
        else if (c == u'\n')
            escaped += QLatin1String("\\n");
        else if (c == u'\t')
            escaped += QLatin1String("\\t");
        else if (c == u'\r')
            escaped += QLatin1String("\\r");
        else if (c == u' ' && i == 0)
            escaped += QLatin1String("\\s");
        else
            escaped += c;
    }
    return escaped;
}

// Works in one pass from left to right, so an escaped backslash followed by n yields a backslash
// and an n, not a line break. A single backslash at the end and unknown escapes are kept as they
// stand.
QString UnescapeValue(QStringView value)
{
    QString plain;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            plain += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == u's')
            plain += u' ';
        else if (next == u'n')
            plain += u'\n';
        else if (next == u't')
            plain += u'\t';
        else if (next == u'r')
            plain += u'\r';
        else if (next == u'\\')
            plain += u'\\';
        else
            plain.append(u'\\').append(next);
    }
    return plain;
}

/// One word of Exec: quoted when it holds a reserved character; inside quotes the quote,
/// backtick, dollar and backslash are escaped. A literal percent sign is always doubled.
QString QuoteExecWord(const QString& word)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty word needs quotes too, or it would vanish between the blanks that separate words.
    const bool needsQuotes = word.isEmpty() || std::any_of(word.begin(), word.end(), [](QChar c) {
        return reserved.contains(c);
    });
    QString body;
    // The percent sign is doubled whether or not the word is quoted, as field codes are recognized
    // inside quotes as well when the line is parsed: 50% off becomes "50%% off".
    for (const QChar c : word) {
        if (c == u'%')
            body += u'%';
        else if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            body += u'\\';
        body += c;
    }
    return needsQuotes ? u'"' + body + u'"' : body;
}

QString BuildExec(const TShortcut& shortcut)
{
    // An empty target still yields a pair of quotes, so the first word of Exec is always the
    // target and an argument can never move into its place.
    QStringList words{QuoteExecWord(shortcut.Target)};
    for (const QString& argument : SplitCommandLine(shortcut.Arguments))
        words.append(QuoteExecWord(argument));
    return words.join(u' ');
}

/// Splits Exec into words; field codes are dropped, "%%" is a percent sign.
std::vector<QString> ParseExec(QStringView exec)
{
    std::vector<QString> words;
    QString current;
    bool inWord = false;
    // Tells a word made of field codes alone from one that was written as empty quotes. Both leave
    // current empty, but %U is dropped while "" counts as an empty argument.
    bool onlyFieldCodes = true;
    bool inQuotes = false;
    const auto finishWord = [&] {
        if (inWord && !(onlyFieldCodes && current.isEmpty()))
            words.push_back(current);
        current.clear();
        inWord = false;
        onlyFieldCodes = true;
    };
    // Traced on prog --x=%f %U "a b": the words are prog, --x= and a b. The code inside the second
    // word disappears, the third word disappears whole, and the blank inside quotes does not
    // split.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (!inQuotes && (c == u' ' || c == u'\t' || c == u'\n')) {
            finishWord();
            continue;
        }
        // Set before the character is examined, so that an opening quote or a field code already
        // starts a word even though it adds no text.
        inWord = true;
        if (c == u'"') {
            inQuotes = !inQuotes;
            onlyFieldCodes = false;
        } else if (c == u'\\' && inQuotes && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == u'%' && i + 1 < exec.size()) {
            // The character after the percent sign is consumed in either case. A percent sign at
            // the very end has no partner and is kept as text by the last branch.
            if (exec[++i] == u'%')
                current += u'%';
        } else {
            current += c;
        }
        if (c != u'%')
            onlyFieldCodes = false;
    }
    // The last word has no blank behind it to finish it. A quote left open ends here too.
    finishWord();
    return words;
}

// A file that cannot be opened gives an empty map, the same as a file without the group.
// LoadShortcut then finds no Type and returns nothing.
QHash<QString, QString> ReadEntryGroup(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    bool inEntry = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            inEntry = trimmed == EntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // An index of -1 means the line has no equals sign and 0 means the key is empty; both are
        // skipped, as are comments and the lines of other groups.
        if (!inEntry || trimmed.startsWith(u'#') || equals <= 0)
            continue;
        // Blanks around "=" are no part of the value; blanks at its end are.
        const QString key = line.left(equals).trimmed();
        QStringView value = QStringView(line).sliced(equals + 1);
        while (value.startsWith(u' ') || value.startsWith(u'\t'))
            value = value.sliced(1);
        // Of a repeated key the first value counts.
        if (!values.contains(key))
            values.insert(key, UnescapeValue(value));
    }
    return values;
}

} // namespace

QString ShortcutExtension()
{
    return QStringLiteral(".desktop");
}

bool SaveShortcut(const QString& path, const TShortcut& shortcut)
{
    // completeBaseName cuts only the last suffix, so My.App.desktop gets the name My.App.
    QStringList lines{EntryGroup, QStringLiteral("Type=Application"),
                      QLatin1String("Name=") + EscapeValue(QFileInfo(path).completeBaseName())};
    // Empty values are left out of the file. LoadShortcut reads a missing key as an empty string,
    // so nothing is lost.
    const auto add = [&lines](const char* key, const QString& value) {
        if (!value.isEmpty())
            lines.append(QLatin1String(key) + u'=' + EscapeValue(value));
    };
    add("Comment", shortcut.Description);
    add("Exec", BuildExec(shortcut));
    add("Path", shortcut.WorkingFolder);
    add("Icon", shortcut.IconFile);
    // Index 0 can be left out, since toInt turns the missing value back into 0 on loading.
    if (!shortcut.IconFile.isEmpty() && shortcut.IconIndex != 0)
        add("X-IconIndex", QString::number(shortcut.IconIndex));
    add("StartupWMClass", shortcut.AppUserModelID);
    add("X-AppUserModelID", shortcut.AppUserModelID);

    // QSaveFile writes to a temporary file that replaces the old one only in commit. A failed
    // write makes commit return false and leaves the previous shortcut in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return file.commit();
}

std::optional<TShortcut> LoadShortcut(const QString& path)
{
    const QHash<QString, QString> values = ReadEntryGroup(path);
    if (values.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    std::vector<QString> words = ParseExec(values.value(QStringLiteral("Exec")));
    TShortcut shortcut;
    // An entry without Exec is still returned, with an empty target; callers that start it have to
    // check.
    if (!words.empty()) {
        shortcut.Target = words.front();
        words.erase(words.begin());
        shortcut.Arguments = JoinCommandLine(words);
    }
    shortcut.WorkingFolder = values.value(QStringLiteral("Path"));
    shortcut.Description = values.value(QStringLiteral("Comment"));
    shortcut.IconFile = values.value(QStringLiteral("Icon"));
    shortcut.IconIndex = values.value(QStringLiteral("X-IconIndex")).toInt();
    // The private key wins; StartupWMClass serves entries that carry only the standard key.
    shortcut.AppUserModelID = values.value(QStringLiteral("X-AppUserModelID"), values.value(QStringLiteral("StartupWMClass")));
    return shortcut;
}

} // namespace Platform
