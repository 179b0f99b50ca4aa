/*
 * Reads the program's arguments as options, whichever of the two prefixes they carry. All access
 * goes through GetParameter, so searching and joining see the same normalised text, and nothing is
 * cached between calls.
 */
#include "Qor.CommandLine.h"

#include "Environment.h"

#include <QStringList>

namespace Qor {

namespace {

QString AsciiLowerCase(QString text)
{
    for (QChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}

} // namespace

std::int32_t ParamCount()
{
    const auto count = static_cast<std::int32_t>(Platform::ProgramArguments().size());
    // An empty argument list yields 0 rather than -1.
    return count > 0 ? count - 1 : 0;
}

QString GetParameter(std::int32_t Index)
{
    // Changes only a local copy: "/Help" becomes "-Help", while "/usr/bin" stays.
    if (Index < 1 || Index > ParamCount())
        return {};
    QString argument = Platform::ProgramArguments()[static_cast<std::size_t>(Index)];
    // Absolute paths begin with "/" here as well: only a single-component text is an option.
    if (argument.startsWith(u'/') && argument.indexOf(u'/', 1) < 0)
        argument[0] = u'-';
    return argument;
}

QString GetAllParameters()
{
    QStringList parts;
    for (std::int32_t i = 1; i <= ParamCount(); ++i) {
        const QString argument = GetParameter(i);
        parts.append(argument.contains(u' ') ? u'"' + argument + u'"' : argument);
    }
    return parts.join(u' ');
}

std::int32_t FindParameter(const QString& Name)
{
    for (std::int32_t i = 1; i <= ParamCount(); ++i) {
        const QString argument = GetParameter(i);
        // A lone "-" is no option. Name itself is not lower-cased, so a capital A to Z in it never
        // matches.
        if (argument.size() >= 2 && argument.startsWith(u'-') && AsciiLowerCase(argument.sliced(1)) == Name)
            return i;
    }
    return -1;
}

bool HasParameter(const QString& Name)
{
    return FindParameter(Name) != -1;
}

} // namespace Qor
