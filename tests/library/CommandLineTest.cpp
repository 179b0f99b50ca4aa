/*
 * Checks how the program's arguments are read back, both one at a time and joined into one line,
 * and how a named option is found among them. A TArguments object installs an argument list when
 * it is built and puts the old one back when its scope ends, so the lists of two tests never mix.
 */
#include "Qor.CommandLine.h"

#include "Environment.h"

#include <gtest/gtest.h>

using namespace Qor;

namespace {

/// Sets the program's arguments (after argument 0) for one test.
class TArguments {
public:
    explicit TArguments(std::initializer_list<const char*> arguments) : FSaved(Platform::ProgramArguments())
    {
        // Argument 0 is put in front, so the first listed argument has index 1, as GetParameter(1)
        // expects.
        std::vector<QString> all{QStringLiteral("/opt/Ravel/ravel")};
        for (const char* argument : arguments)
            all.push_back(QString::fromUtf8(argument));
        Platform::SetProgramArguments(std::move(all));
    }
    ~TArguments() { Platform::SetProgramArguments(FSaved); }

private:
    // Taken before the constructor replaces the list, otherwise the destructor would restore the
    // test's own arguments.
    std::vector<QString> FSaved;
};

} // namespace

TEST(GetParameter, ReadsASlashOptionAsAHyphenOption)
{
    const TArguments arguments{"/silent", "-x/y", "", "/home/user/App/InstallReport.ini", "/"};
    EXPECT_EQ(GetParameter(1), QStringLiteral("-silent"));
    EXPECT_EQ(GetParameter(2), QStringLiteral("-x/y"));
    EXPECT_EQ(GetParameter(3), QString());
    // An absolute path is no option: the report path after -r must arrive as it is.
    EXPECT_EQ(GetParameter(4), QStringLiteral("/home/user/App/InstallReport.ini"));
    EXPECT_EQ(GetParameter(5), QStringLiteral("-"));
    // Index 0 and an index past the last argument both give an empty string, not the program path
    // or a failure.
    EXPECT_EQ(GetParameter(0), QString());
    EXPECT_EQ(GetParameter(6), QString());
}

TEST(GetAllParameters, QuotesArgumentsWithBlanks)
{
    {
        const TArguments arguments{"-r", "/home/user/My Apps/InstallReport.ini", "/start"};
        EXPECT_EQ(GetAllParameters(), QStringLiteral("-r \"/home/user/My Apps/InstallReport.ini\" -start"));
    }
    const TArguments none{};
    EXPECT_EQ(GetAllParameters(), QString());
}

TEST(FindParameter, MatchesOneHyphenAndTheNameInAnyAsciiCase)
{
    struct Case {
        const char* argument;
        bool isSilent;
    };
    const Case cases[] = {
        {"-Silent", true},   {"/SILENT", true},      {"-silent", true},  {"--silent", false},
        {"-silent=1", false}, {"-silent:1", false},  {"silent", false},  {"-", false},
    };
    for (const Case& c : cases) {
        const TArguments arguments{"first", c.argument};
        // "first" takes index 1, so a match is reported as 2; -1 means no match.
        EXPECT_EQ(FindParameter(QStringLiteral("silent")), c.isSilent ? 2 : -1) << c.argument;
        EXPECT_EQ(HasParameter(QStringLiteral("silent")), c.isSilent) << c.argument;
    }
}

TEST(FindParameter, GivesTheFirstOfRepeatedOptions)
{
    const TArguments arguments{"-start", "-ad", "/AD"};
    EXPECT_EQ(FindParameter(QStringLiteral("ad")), 2);
    EXPECT_EQ(FindParameter(QStringLiteral("help")), -1);
}
