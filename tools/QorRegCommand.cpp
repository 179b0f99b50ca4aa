/*
 * Turns the words of a command line into one registry operation. RunCommandLine decodes the
 * argument bytes, RunCommand has ParseCommand fill a TCommand, and TRunner carries it out; the
 * result or an exception then becomes the exit code. A TSyntaxError is reported with a hint to the
 * usage text, an Exception with its message alone. Export and import hand the file format to
 * TRegFileWriter and ParseRegFile. The tree walks share one registry object whose open key moves
 * as they go, so a key's names must be fetched before its subkeys are visited.
 */
#include "QorRegCommand.h"

#include "Exception.h"
#include "Qor.Registry.h"
#include "RegFile.h"
#include "Registry.h"
#include "Text.h"

#include <QFileInfo>
#include <QSaveFile>

#include <map>
#include <memory>
#include <optional>

namespace QorReg {

using Platform::Exception;
using Platform::HKEY;
using Platform::TRegistry;
using Platform::TRegistryTransaction;
using Platform::TRegRawValue;
using Platform::TRegValueKind;

namespace {

const QString Usage = QStringLiteral(
    "Usage:\n"
    "  qor-reg query KEY [/v NAME | /ve] [/s]\n"
    "  qor-reg add KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]\n"
    "  qor-reg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "  qor-reg export KEY FILE [/y]\n"
    "  qor-reg import FILE\n"
    "\n"
    "KEY begins with a hive: HKLM, HKCU, HKCR, HKU, HKCC (or HKEY_LOCAL_MACHINE, ...).\n"
    "TYPE: REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD, REG_BINARY, REG_NONE.\n"
    "Options may be written /x or -x.\n");
const QString Done = QStringLiteral("The operation completed successfully.");
// Thrown as an Exception rather than a TSyntaxError, so the user gets this text without the hint
// to the usage.
const QString NotFound = QStringLiteral("The system was unable to find the specified registry key or value.");
const QString DefaultValueName = QStringLiteral("(Default)");
const QString Indent = QStringLiteral("    ");

/// A failure that the user can mend by writing the command differently.
struct TSyntaxError {
    QString Message;
};

// What ParseCommand found, with the defaults that hold when an option is absent. TRunner reads it
// and does not change it.
struct TCommand {
    QString Operation;
    QStringList Arguments; ///< the positional ones
    // Three states matter: no value means that neither /v nor /ve was given, an empty name means
    // the key's default value, and other text names a value.
    std::optional<QString> ValueName;
    bool AllValues = false;
    bool Recursive = false;
    // ParseCommand stores the type in upper case, so BuildValue can compare exactly and "/t
    // reg_dword" still works.
    QString Type = QStringLiteral("REG_SZ");
    std::optional<QString> Data;
    // Two characters, a backslash and a zero, not a null character: the data "a\0b" as typed
    // becomes the items a and b.
    QString Separator = QStringLiteral("\\0");
    // Set by /f and by export's /y alike; Confirmed then asks nothing.
    bool Force = false;
};

// Name is in lower case without its slash, because FindOption lowers the argument before
// comparing.
struct TOption {
    const char* Name;
    bool TakesValue;
};

// The same letter can differ between operations: /s is a bare flag for query but takes the
// separator for add. An unknown operation is refused here, so later code can rely on one of the
// five names.
std::vector<TOption> OptionsOf(const QString& operation)
{
    if (operation == u"query")
        return {{"v", true}, {"ve", false}, {"s", false}};
    if (operation == u"add")
        return {{"v", true}, {"ve", false}, {"t", true}, {"s", true}, {"d", true}, {"f", false}};
    if (operation == u"delete")
        return {{"v", true}, {"ve", false}, {"va", false}, {"f", false}};
    if (operation == u"export")
        return {{"y", false}};
    if (operation == u"import")
        return {};
    throw TSyntaxError{QStringLiteral("Unknown operation \"%1\".").arg(operation)};
}

/// The option an argument names ("/v", "-V"), or null. Anything else is positional, so that
/// an absolute file name such as /tmp/out.reg is no option.
const TOption* FindOption(const std::vector<TOption>& options, const QString& argument)
{
    // A lone "/" or "-" names no option and stays positional.
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
        return nullptr;
    const QString name = argument.mid(1).toLower();
    // The result points into the caller's vector, which must outlive it.
    for (const TOption& option : options)
        if (name == QLatin1String(option.Name))
            return &option;
    return nullptr;
}

TCommand ParseCommand(const QStringList& arguments)
{
    TCommand command;
    command.Operation = arguments.value(0).toLower();
    const std::vector<TOption> options = OptionsOf(command.Operation);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const TOption* option = FindOption(options, arguments[i]);
        // An option that belongs to another operation also lands here, and the count check at the
        // end refuses it: "query HKCU /f" gives two positional arguments where one is wanted.
        if (!option) {
            command.Arguments.append(arguments[i]);
            continue;
        }
        QString value;
        if (option->TakesValue) {
            // The next argument is taken whatever it looks like, so "/d /f" stores "/f" as the
            // data. The index has already moved on when the message is built, hence i - 1 to name
            // the option.
            if (++i >= arguments.size())
                throw TSyntaxError{QStringLiteral("The option %1 needs a value.").arg(arguments[i - 1])};
            value = arguments[i];
        }
        const QLatin1String name(option->Name);
        // /v and /ve fill the same field, so the later one wins when both are given.
        if (name == "v")
            command.ValueName = value;
        else if (name == "ve")
            command.ValueName = QString();
        else if (name == "va")
            command.AllValues = true;
        else if (name == "s" && command.Operation == u"query")
            command.Recursive = true;
        else if (name == "s")
            command.Separator = value;
        else if (name == "t")
            command.Type = value.toUpper();
        else if (name == "d")
            command.Data = value;
        else
            command.Force = true; // "f" and "y"
    }
    // TRunner indexes Arguments without checking, so this count is what makes Arguments[0], and
    // Arguments[1] for export, valid.
    const qsizetype wanted = command.Operation == u"export" ? 2 : 1;
    if (command.Arguments.size() != wanted)
        throw TSyntaxError{QStringLiteral("The %1 operation takes %2.")
                               .arg(command.Operation, wanted == 2 ? QStringLiteral("a key and a file")
                                                      : command.Operation == u"import" ? QStringLiteral("one file")
                                                                                       : QStringLiteral("one key"))};
    return command;
}

// A key split into the root that a registry object is set to and the path below it. An empty Path
// stands for the hive itself.
struct TKeyName {
    HKEY Hive;
    QString Path; ///< below the hive, without leading or trailing backslash

    QString Full() const
    {
        // The hive's name comes from the parsed handle, so the output does not depend on how the
        // user spelled it.
        const QString hive = Qor::TWinRegistry::HiveToString(Hive);
        return Path.isEmpty() ? hive : hive + QLatin1Char('\\') + Path;
    }
    /// The path as the registry class takes it from its root.
    QString Absolute() const { return QLatin1Char('\\') + Path; }
};

// Splits at the first backslash once trailing ones are gone: "hkcu\Software\" gives the hive HKCU
// and the path "Software".
TKeyName ParseKeyName(QString text)
{
    while (text.endsWith(QLatin1Char('\\')))
        text.chop(1);
    const qsizetype split = text.indexOf(QLatin1Char('\\'));
    TKeyName key{Platform::HKEY_CURRENT_USER, split < 0 ? QString() : text.mid(split + 1)};
    // Without a backslash split is -1, and QString::left then returns the whole text, so a bare
    // "HKLM" is looked up as a hive with an empty path.
    if (!Qor::TWinRegistry::StringToHiveEx(text.left(split).toUpper(), key.Hive))
        throw TSyntaxError{QStringLiteral("Invalid key name \"%1\": it must begin with a hive such as HKLM or HKCU.").arg(text)};
    // Trailing backslashes are gone by now, so a fault means an empty name inside the path, as in
    // "HKCU\\A".
    if (const std::optional<QString> fault = KeyNameFault(text))
        throw TSyntaxError{QStringLiteral("Invalid key name \"%1\": %2").arg(text, *fault)};
    return key;
}

QString TypeName(TRegValueKind kind)
{
    switch (kind) {
    case TRegValueKind::None: return QStringLiteral("REG_NONE");
    case TRegValueKind::String: return QStringLiteral("REG_SZ");
    case TRegValueKind::ExpandString: return QStringLiteral("REG_EXPAND_SZ");
    case TRegValueKind::Binary: return QStringLiteral("REG_BINARY");
    case TRegValueKind::DWord: return QStringLiteral("REG_DWORD");
    case TRegValueKind::MultiString: return QStringLiteral("REG_MULTI_SZ");
    case TRegValueKind::QWord: return QStringLiteral("REG_QWORD");
    // A kind without a name here is shown by its number in hexadecimal; 26 would print as 0x1a.
    default: return QStringLiteral("0x%1").arg(std::uint32_t(kind), 0, 16);
    }
}

// Reads little-endian bytes from the last to the first, so the most significant one enters first:
// 34 12 00 00 gives 0x1234. T has to be as wide as the data, or the high bytes are shifted out;
// DataText checks the length before calling.
template <class T>
QString HexNumber(const QByteArray& data)
{
    T value = 0;
    for (qsizetype i = data.size() - 1; i >= 0; --i)
        value = T(value << 8) | std::uint8_t(data[i]);
    return QStringLiteral("0x%1").arg(value, 0, 16);
}

QString DataText(const TRegRawValue& value)
{
    switch (value.Kind) {
    case TRegValueKind::String:
    case TRegValueKind::ExpandString: return Platform::DecodeRegString(value.Data);
    // The items are joined with the separator that add splits at by default, so a printed list has
    // the form that /d takes.
    case TRegValueKind::MultiString: return Platform::DecodeRegMultiString(value.Data).join(QStringLiteral("\\0"));
    case TRegValueKind::DWord:
        // A number of the wrong length falls through to the plain hexadecimal digits at the end,
        // which show the bytes as stored.
        if (value.Data.size() == 4)
            return HexNumber<std::uint32_t>(value.Data);
        break;
    case TRegValueKind::QWord:
        if (value.Data.size() == 8)
            return HexNumber<std::uint64_t>(value.Data);
        break;
    default: break;
    }
    return QString::fromLatin1(value.Data.toHex().toUpper());
}

// Takes decimal digits, or hexadecimal ones after 0x, so "0x1F" and "31" both give 31. The type
// serves the message alone.
std::uint64_t ParseNumber(const QString& text, std::uint64_t maximum, const QString& type)
{
    bool ok = false;
    const bool hex = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive);
    const std::uint64_t value = (hex ? text.mid(2) : text).toULongLong(&ok, hex ? 16 : 10);
    // Signs are refused separately because Qt's conversion accepts a leading plus. The limit stops
    // 4294967296 from being cut down to 0 as a REG_DWORD.
    if (!ok || value > maximum || text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-')))
        throw TSyntaxError{QStringLiteral("Invalid data \"%1\" for %2.").arg(text, type)};
    return value;
}

// The lowest byte comes first: 258 in 4 bytes becomes 02 01 00 00. The size may be at most 8,
// since a shift by 64 bits or more is undefined.
QByteArray LittleEndian(std::uint64_t value, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Encodes the data without touching the registry, so Add can refuse bad input before it opens a
// key. Missing data counts as empty: an empty string for REG_SZ, 0 for the number types and no
// bytes for REG_BINARY.
TRegRawValue BuildValue(const TCommand& command)
{
    const QString data = command.Data.value_or(QString());
    const QString& type = command.Type;
    if (type == u"REG_SZ")
        return {TRegValueKind::String, Platform::EncodeRegString(data)};
    if (type == u"REG_EXPAND_SZ")
        return {TRegValueKind::ExpandString, Platform::EncodeRegString(data)};
    if (type == u"REG_MULTI_SZ")
        return {TRegValueKind::MultiString, Platform::EncodeRegMultiString(data.split(command.Separator))};
    if (type == u"REG_DWORD")
        return {TRegValueKind::DWord, LittleEndian(ParseNumber(data.isEmpty() ? QStringLiteral("0") : data, 0xFFFFFFFFu, type), 4)};
    if (type == u"REG_QWORD")
        return {TRegValueKind::QWord, LittleEndian(ParseNumber(data.isEmpty() ? QStringLiteral("0") : data, UINT64_MAX, type), 8)};
    if (type == u"REG_BINARY" || type == u"REG_NONE") {
        const bool hexDigits = std::all_of(data.cbegin(), data.cend(), [](QChar c) { return isxdigit(c.unicode()) && c.unicode() < 0x80; });
        // QByteArray::fromHex skips characters that are no hexadecimal digits, so input such as
        // "0G" or "ABC" has to be refused before it is converted.
        if (!hexDigits || data.size() % 2 != 0)
            throw TSyntaxError{QStringLiteral("Invalid data \"%1\" for %2: give pairs of hexadecimal digits.").arg(data, type)};
        return {type == u"REG_NONE" ? TRegValueKind::None : TRegValueKind::Binary, QByteArray::fromHex(data.toLatin1())};
    }
    throw TSyntaxError{QStringLiteral("Invalid type \"%1\".").arg(command.Type)};
}

QString ValueLabel(const QString& name)
{
    return name.isEmpty() ? DefaultValueName : name;
}

// Carries out one parsed command. It keeps references, so the command and the console must outlive
// it; its methods return the exit code or throw, and RunCommand does the reporting.
class TRunner {
public:
    TRunner(const TCommand& command, TConsole& console) : FCommand(command), FConsole(console) {}

    int Run()
    {
        if (FCommand.Operation == u"query")
            return Query();
        if (FCommand.Operation == u"add")
            return Add();
        if (FCommand.Operation == u"delete")
            return Delete();
        if (FCommand.Operation == u"export")
            return Export();
        // Import is what remains, since OptionsOf has refused every other name.
        return Import();
    }

private:
    static std::unique_ptr<TRegistry> Registry(HKEY hive, std::uint32_t access)
    {
        auto registry = std::make_unique<TRegistry>(access);
        registry->SetRootKey(hive);
        return registry;
    }

    // Force is tested first, so the console's question is not asked at all with /f or /y. On false
    // the callers return exit code 1 at once.
    bool Confirmed(const QString& question)
    {
        if (FCommand.Force || FConsole.Confirm(question))
            return true;
        FConsole.Err << "The operation was cancelled.\n";
        return false;
    }

    int Succeeded()
    {
        FConsole.Out << Done << '\n';
        return 0;
    }

    void PrintValue(TRegistry& registry, const QString& name)
    {
        // A value that yields no data is left out instead of being printed empty.
        if (const auto value = registry.ReadRawValue(name))
            FConsole.Out << Indent << ValueLabel(name) << Indent << TypeName(value->Kind) << Indent << DataText(*value) << '\n';
    }

    /// Prints the key and its values (or only the asked value); recurses with /s.
    int PrintKey(TRegistry& registry, const QString& path, const QString& fullName)
    {
        // The path is given from the root because the same registry object still has the
        // previously visited key open. A key that cannot be opened adds no matches.
        if (!registry.OpenKey(QLatin1Char('\\') + path, false))
            return 0;
        int matches = 0;
        // With an asked value, a key that lacks it prints no heading, but the search still goes on
        // to its subkeys.
        if (!FCommand.ValueName || registry.ValueExists(*FCommand.ValueName)) {
            FConsole.Out << '\n' << fullName << '\n';
            // Going through the stored names, compared without regard to case, prints the stored
            // spelling: "/v path" shows a value named Path as Path.
            for (const QString& name : registry.GetValueNames())
                if (!FCommand.ValueName || name.compare(*FCommand.ValueName, Qt::CaseInsensitive) == 0)
                    PrintValue(registry, name);
            // Counts keys that hold the asked value; a plain listing counts nothing.
            matches = FCommand.ValueName ? 1 : 0;
        }
        // Fetched before the recursion, which opens other keys on this same object.
        const QStringList subkeys = registry.GetKeyNames();
        // At the hive itself the prefix stays empty, so the subkey A gets the path "A" and not
        // "\A"; below "Software" it gets "Software\A".
        const QString prefix = path.isEmpty() ? QString() : path + QLatin1Char('\\');
        if (FCommand.Recursive) {
            for (const QString& subkey : subkeys)
                matches += PrintKey(registry, prefix + subkey, fullName + QLatin1Char('\\') + subkey);
        } else if (!FCommand.ValueName) {
            if (!subkeys.isEmpty())
                FConsole.Out << '\n';
            for (const QString& subkey : subkeys)
                FConsole.Out << fullName << '\\' << subkey << '\n';
        }
        return matches;
    }

    int Query()
    {
        const TKeyName key = ParseKeyName(FCommand.Arguments[0]);
        const auto registry = Registry(key.Hive, Platform::KEY_READ);
        if (!registry->KeyExists(key.Absolute()))
            throw Exception(NotFound);
        const int matches = PrintKey(*registry, key.Path, key.Full());
        // A plain listing succeeds even when the key is empty; its match count of 0 means nothing.
        if (!FCommand.ValueName)
            return 0;
        if (FCommand.Recursive)
            FConsole.Out << QStringLiteral("\nEnd of search: %1 match(es) found.\n").arg(matches);
        // With /s the summary has already been printed when an unsuccessful search ends here with
        // an error.
        if (matches == 0)
            throw Exception(NotFound);
        return 0;
    }

    int Add()
    {
        const TKeyName key = ParseKeyName(FCommand.Arguments[0]);
        // Without a name, data or a type other than REG_SZ, just the key is created. When data
        // comes without a name, the empty name below makes it the default value.
        const bool writesValue = FCommand.ValueName || FCommand.Data || FCommand.Type != u"REG_SZ";
        const QString name = FCommand.ValueName.value_or(QString());
        const std::optional<TRegRawValue> value = writesValue ? std::optional(BuildValue(FCommand)) : std::nullopt;
        // A hive can still receive a value, so it is refused only when there is none to write.
        if (key.Path.isEmpty() && !value)
            throw TSyntaxError{QStringLiteral("A hive cannot be added; name a key below it.")};
        const auto registry = Registry(key.Hive, Platform::KEY_WRITE);
        // Begun before the key is opened, because opening may create it. Answering no to the
        // question below returns before Commit, so the creation is left uncommitted as well.
        TRegistryTransaction transaction(*registry);
        registry->OpenKey(key.Absolute(), true);
        if (value) {
            if (registry->ValueExists(name) && !Confirmed(QStringLiteral("Value %1 exists, overwrite (Yes/No)?").arg(ValueLabel(name))))
                return 1;
            registry->WriteRawValue(name, *value);
        }
        transaction.Commit();
        return Succeeded();
    }

    int Delete()
    {
        const TKeyName key = ParseKeyName(FCommand.Arguments[0]);
        const auto registry = Registry(key.Hive, Platform::KEY_WRITE);
        // With no value option the key itself is deleted. If /va comes together with /v or /ve,
        // the branch for all values wins.
        if (!FCommand.ValueName && !FCommand.AllValues) {
            if (key.Path.isEmpty())
                throw TSyntaxError{QStringLiteral("A whole hive cannot be deleted.")};
            // Existence is checked before the question, so the user is not asked to confirm the
            // deletion of something that is not there.
            if (!registry->KeyExists(key.Absolute()))
                throw Exception(NotFound);
            if (!Confirmed(QStringLiteral("Permanently delete the registry key %1 (Yes/No)?").arg(key.Full())))
                return 1;
            registry->DeleteKey(key.Absolute());
            return Succeeded();
        }
        if (!registry->OpenKey(key.Absolute(), false))
            throw Exception(NotFound);
        if (FCommand.AllValues) {
            if (!Confirmed(QStringLiteral("Delete all values under the registry key %1 (Yes/No)?").arg(key.Full())))
                return 1;
            TRegistryTransaction transaction(*registry);
            // The list of names is complete before the first deletion, so removing values does not
            // disturb the loop.
            for (const QString& name : registry->GetValueNames())
                registry->DeleteValue(name);
            transaction.Commit();
            return Succeeded();
        }
        if (!registry->ValueExists(*FCommand.ValueName))
            throw Exception(NotFound);
        if (!Confirmed(QStringLiteral("Delete the registry value %1 (Yes/No)?").arg(ValueLabel(*FCommand.ValueName))))
            return 1;
        registry->DeleteValue(*FCommand.ValueName);
        return Succeeded();
    }

    void ExportKey(TRegistry& registry, const QString& path, const QString& fullName, TRegFileWriter& writer)
    {
        if (!registry.OpenKey(QLatin1Char('\\') + path, false))
            return;
        // In the file a value belongs to the last key line above it, so the key comes first, then
        // its values, and the subkeys last. Recursing earlier would also move the registry object
        // to another key.
        writer.AddKey(fullName);
        for (const QString& name : registry.GetValueNames())
            if (const auto value = registry.ReadRawValue(name))
                writer.AddValue(name, *value);
        const QString prefix = path.isEmpty() ? QString() : path + QLatin1Char('\\');
        for (const QString& subkey : registry.GetKeyNames())
            ExportKey(registry, prefix + subkey, fullName + QLatin1Char('\\') + subkey, writer);
    }

    int Export()
    {
        const TKeyName key = ParseKeyName(FCommand.Arguments[0]);
        const QString& file = FCommand.Arguments[1];
        const auto registry = Registry(key.Hive, Platform::KEY_READ);
        if (!registry->KeyExists(key.Absolute()))
            throw Exception(NotFound);
        if (QFileInfo::exists(file) && !Confirmed(QStringLiteral("File %1 already exists. Overwrite (Yes/No)?").arg(file)))
            return 1;
        TRegFileWriter writer;
        // The whole text is built in memory before the output is opened, so an exception here,
        // such as for a name with a line break, leaves an existing file untouched.
        ExportKey(*registry, key.Path, key.Full(), writer);
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failed
        // write keeps the old content.
        QSaveFile output(file);
        if (!output.open(QIODevice::WriteOnly) || output.write(writer.Bytes()) < 0 || !output.commit())
            throw Exception(QStringLiteral("Cannot write the file \"%1\". %2").arg(file, output.errorString()));
        return Succeeded();
    }

    /// Applies the whole file in one transaction per hive: a failure leaves every hive as it was.
    int Import()
    {
        // The file is parsed to its end before a hive is opened, so a fault in its last line means
        // that nothing has been applied.
        const std::vector<TRegChange> changes = ParseRegFile(Platform::ReadFileBytes(FCommand.Arguments[0]));
        // The transaction refers to the registry object, so it is declared second: members are
        // destroyed in reverse order and it goes first.
        struct THiveWork {
            std::unique_ptr<TRegistry> Registry;
            std::unique_ptr<TRegistryTransaction> Transaction;
        };
        std::map<HKEY, THiveWork> hives;
        for (const TRegChange& change : changes) {
            const TKeyName key = ParseKeyName(change.Key);
            // The first change for a hive creates its entry and later ones reuse it, even when the
            // hives alternate in the file.
            THiveWork& work = hives[key.Hive];
            if (!work.Registry) {
                work.Registry = Registry(key.Hive, Platform::KEY_WRITE);
                work.Transaction = std::make_unique<TRegistryTransaction>(*work.Registry);
            }
            TRegistry& registry = *work.Registry;
            switch (change.Kind) {
            case TRegChange::TKind::CreateKey:
                registry.OpenKey(key.Absolute(), true);
                break;
            case TRegChange::TKind::DeleteKey:
                registry.DeleteKey(key.Absolute());
                break;
            case TRegChange::TKind::SetValue:
                // Each change carries its full key and opens it again, because the change before
                // may have left another key open.
                registry.OpenKey(key.Absolute(), true);
                registry.WriteRawValue(change.ValueName, change.Value);
                break;
            case TRegChange::TKind::DeleteValue:
                // Opened without creating: where the key is missing there is no value to delete.
                if (registry.OpenKey(key.Absolute(), false))
                    registry.DeleteValue(change.ValueName);
                break;
            }
        }
        // Reached after all changes have been applied, so an exception in the loop above leads to
        // no Commit at all.
        for (auto& [hive, work] : hives)
            work.Transaction->Commit();
        return Succeeded();
    }

    const TCommand& FCommand;
    TConsole& FConsole;
};

} // namespace

int RunCommandLine(const std::vector<QByteArray>& arguments, TConsole& console)
{
    QStringList decoded;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        try {
            // Arguments are counted from 1 in the message, the program name not included.
            decoded.append(Platform::DecodeUtf8(arguments[i], QStringLiteral("Argument %1").arg(i + 1)));
        } catch (const Exception& error) {
            // A replacement character would make two different names one.
            console.Err << "ERROR: " << error.Message() << '\n';
            return 1;
        }
    }
    return RunCommand(decoded, console);
}

int RunCommand(const QStringList& arguments, TConsole& console)
{
    // Help that was asked for goes to Out with exit code 0; a call without arguments gets the same
    // text on Err with 1.
    if (arguments.isEmpty() || arguments[0] == u"/?" || arguments[0] == u"-?" || arguments[0] == u"--help") {
        (arguments.isEmpty() ? console.Err : console.Out) << Usage;
        return arguments.isEmpty() ? 1 : 0;
    }
    try {
        const TCommand command = ParseCommand(arguments);
        // The command is a local of this block, which keeps it alive for as long as the runner
        // refers to it.
        return TRunner(command, console).Run();
    } catch (const TSyntaxError& error) {
        console.Err << "ERROR: " << error.Message << '\n' << "Type \"qor-reg /?\" for usage.\n";
    } catch (const Exception& error) {
        console.Err << "ERROR: " << error.Message() << '\n';
    }
    // Both handlers fall through to here, so a failed command returns 1 whichever exception it
    // threw.
    return 1;
}

} // namespace QorReg
