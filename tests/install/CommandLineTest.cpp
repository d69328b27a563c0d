// The program's command line: what each command asks for, before any window or display exists.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
// One command line to parse, with the action the parser must return for it.
struct CommandCase
{
    const char* m_pszName;
    // An empty list stands for a program started with no arguments.
    std::vector<const char*> m_args; // after the program's name
    StartupAction m_action;
};

// Makes gtest print the case's name when a case fails, in place of its raw bytes.
void PrintTo(const CommandCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class CommandLine : public testing::TestWithParam<CommandCase>
{
};

TEST_P(CommandLine, AsksForTheAction)
{
    const CommandCase& c = GetParam();
    // The list starts with the program's name, the way a real argument list does, so Parse gets
    // the full list.
    QStringList args = {QStringLiteral("velmora")};
    for (const char* pszArg : c.m_args)
        args.append(QString::fromUtf8(pszArg));
    // Each case gets a new parser, so a Problem left by an earlier parse cannot carry over.
    CCommandLine commandLine;
    EXPECT_EQ(commandLine.Parse(args), c.m_action);
    // A refused command line always says why; the others have nothing to say.
    EXPECT_EQ(commandLine.Problem().isEmpty(), c.m_action != StartupAction::Refuse)
        << commandLine.Problem().toStdString();
}

// The cases fix these rules. Help wins over version whichever comes first. An unknown option
// refuses, even beside help. Qt's own options are accepted with one or two dashes, with "=" or
// with a separate value, but one missing its value refuses. A value on a plain flag refuses. So
// does a stray argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(
        CommandCase{"Nothing", {}, StartupAction::Run},
        CommandCase{"HelpLong", {"--help"}, StartupAction::PrintHelp},
        CommandCase{"HelpShort", {"-h"}, StartupAction::PrintHelp},
        CommandCase{"VersionLong", {"--version"}, StartupAction::PrintVersion},
        CommandCase{"VersionShort", {"-v"}, StartupAction::PrintVersion},
        CommandCase{"HelpBeforeVersion", {"--version", "--help"}, StartupAction::PrintHelp},
        CommandCase{"QtPlatform", {"-platform", "offscreen"}, StartupAction::Run},
        CommandCase{"QtPlatformTwoDashes", {"--platform", "xcb"}, StartupAction::Run},
        CommandCase{"QtStyleWithEquals", {"-style=fusion"}, StartupAction::Run},
        CommandCase{"QtFlags", {"-reverse", "-sync", "-nograb"}, StartupAction::Run},
        CommandCase{"QtDisplayAndGeometry", {"-display", ":1", "-geometry", "400x300"}, StartupAction::Run},
        CommandCase{"Unknown", {"--bogus"}, StartupAction::Refuse},
        CommandCase{"UnknownShort", {"-x"}, StartupAction::Refuse},
        CommandCase{"UnknownBesideHelp", {"--help", "--bogus"}, StartupAction::Refuse},
        CommandCase{"Stray", {"song.Velmoradat"}, StartupAction::Refuse},
        CommandCase{"QtOptionWithoutValue", {"-platform"}, StartupAction::Refuse},
        CommandCase{"ValueOnAFlag", {"--version=2"}, StartupAction::Refuse}),
    [](const testing::TestParamInfo<CommandCase>& param) { return std::string(param.param.m_pszName); });

TEST(CommandLineText, VersionIsTheInformationLinesVersion)
{
    // The version text is the program's name and version followed by a newline.
    EXPECT_EQ(CCommandLine::VersionText(), QStringLiteral("velmora 1.0.0.3\n"));
}

TEST(CommandLineText, HelpListsTheProgramsOptionsButNotQtsOwn)
{
    CCommandLine commandLine;
    const QString strHelp = commandLine.HelpText();
    // Both the long and the short form of each of the program's options must appear in the help.
    for (const char* pszOption : {"--help", "--version", "-h", "-v"})
        EXPECT_TRUE(strHelp.contains(QString::fromLatin1(pszOption))) << pszOption;
    // Qt's own options are accepted by Parse but are left out of the help.
    EXPECT_FALSE(strHelp.contains(QStringLiteral("--platform")));
    EXPECT_FALSE(strHelp.contains(QStringLiteral("--qwindowtitle")));
}
} // namespace
