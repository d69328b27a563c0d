#include "CommandLine.h"

#include "VelmoraVersion.h"

namespace
{
const QString kHelpName = QStringLiteral("help");
const QString kVersionName = QStringLiteral("version");

// Qt's standard command-line options of QGuiApplication and QApplication, with the name of their
// value (nullptr for a flag). QApplication removes them from argv itself; they are accepted here so
// that they are not refused as unknown, and kept out of the usage text.
struct QtOption
{
    const char* m_pszName;
    const char* m_pszValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", "name"},
    {"platformpluginpath", "path"},
    {"platformtheme", "name"},
    {"plugin", "plugin"},
    {"qwindowgeometry", "geometry"},
    {"qwindowicon", "icon"},
    {"qwindowtitle", "title"},
    {"session", "session"},
    {"display", "display"},
    {"geometry", "geometry"},
    {"style", "style"},
    {"stylesheet", "file"},
    {"reverse", nullptr},
    {"widgetcount", nullptr},
    {"nograb", nullptr},
    {"dograb", nullptr},
    {"sync", nullptr},
};

QCommandLineOption MakeQtOption(const QtOption& option)
{
    QCommandLineOption qtOption(QString::fromLatin1(option.m_pszName));
    if (option.m_pszValue != nullptr)
        qtOption.setValueName(QString::fromLatin1(option.m_pszValue));
    qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
    return qtOption;
}
} // namespace

CCommandLine::CCommandLine()
{
    // Qt's options are single-dash words (-platform offscreen); ours work with one dash or two.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setApplicationDescription(
        QStringLiteral("Velmora, a four-operator FM synthesizer played from the computer keyboard.\n"
                       "Qt's standard options (-platform, -style, -display ...) are accepted as well."));
    m_parser.addOption({{QStringLiteral("h"), kHelpName}, QStringLiteral("Show this text and exit.")});
    m_parser.addOption({{QStringLiteral("v"), kVersionName}, QStringLiteral("Show the version and exit.")});
    for (const QtOption& option : kQtOptions)
        m_parser.addOption(MakeQtOption(option));
}

StartupAction CCommandLine::Parse(const QStringList& args)
{
    m_strProblem.clear();
    if (!m_parser.parse(args))
    {
        m_strProblem = m_parser.errorText();
        return StartupAction::Refuse;
    }
    if (m_parser.isSet(kHelpName))
        return StartupAction::PrintHelp;
    if (m_parser.isSet(kVersionName))
        return StartupAction::PrintVersion;
    const QStringList positional = m_parser.positionalArguments();
    if (!positional.isEmpty())
    {
        m_strProblem = QStringLiteral("Unexpected argument '%1'.").arg(positional.first());
        return StartupAction::Refuse;
    }
    return StartupAction::Run;
}

QString CCommandLine::VersionText()
{
    return QStringLiteral("velmora %1\n").arg(QLatin1String(kVelmoraVersion));
}

QStringList ArgumentList(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}
