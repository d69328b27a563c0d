#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// What the command line asks the program to do.
enum class StartupAction
{
    Run,          // open the window
    PrintHelp,    // --help: usage on stdout, exit 0
    PrintVersion, // --version: "velmora <version>" on stdout, exit 0
    Refuse,       // an unknown option or a stray argument: the problem and usage on stderr, exit 2
};

// Exit codes of the program.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

// The program's own options (--help, --version) and Qt's standard ones (-platform, -style, -display
// ...), which are accepted and left for QApplication to take. Parsing needs no application object,
// so it can run before the display check and before anything of the window exists.
class CCommandLine
{
public:
    CCommandLine();

    // args is the whole command line, the program's name first.
    StartupAction Parse(const QStringList& args);

    // For Refuse: one line naming the offending argument.
    QString Problem() const { return m_strProblem; }

    // The usage text. Its first line names the program as started when an application object
    // exists (a QCoreApplication is enough).
    QString HelpText() const { return m_parser.helpText(); }

    // "velmora <version>\n".
    static QString VersionText();

private:
    QCommandLineParser m_parser;
    QString m_strProblem;
};

// The command line of this process as Qt reads it (local 8-bit encoding).
QStringList ArgumentList(int argc, char** argv);
