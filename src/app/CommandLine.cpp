#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLatin1StringView>
#include <array>
#include <cstdio>
#include <utility>

namespace memvane {

namespace {

constexpr int kUsageErrorExitCode = 2;

// The options of QGuiApplication, its X11 platform and QApplication. Qt takes
// them out of the arguments when the application object is made, after this
// parse; they are accepted here so that they still reach it.
constexpr std::array kQtOptionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "display", "session",
    "style",           "stylesheet"};
constexpr std::array kQtFlags{"reverse", "widgetcount"};

void addHiddenOption(QCommandLineParser& parser, const char* name, const char* valueName) {
    QCommandLineOption option(QString::fromLatin1(name));
    if (valueName != nullptr) {
        option.setValueName(QString::fromLatin1(valueName));
    }
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

// The usage names the program as it was started.
QString usage(const QCommandLineParser& parser, const QStringList& arguments) {
    QString text = parser.helpText();
    // Without an application object Qt has no program name to give.
    const QString program = arguments.isEmpty() ? QStringLiteral("memvane") : arguments.first();
    text.replace(QLatin1StringView("<executable_name>"), program);
    return text;
}

QString errorAndUsage(const QString& error, const QCommandLineParser& parser,
                      const QStringList& arguments) {
    return error + QStringLiteral("\n\n") + usage(parser, arguments);
}

}  // namespace

CommandLine::CommandLine(Action action, QString text) : action_(action), text_(std::move(text)) {}

CommandLine CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Memvane: small reminders that wait in the notification area.\n"
                       "Without options it starts in the tray, or opens the reminder window "
                       "of the Memvane already running."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : kQtOptionsWithValue) {
        addHiddenOption(parser, name, "value");
    }
    for (const char* name : kQtFlags) {
        addHiddenOption(parser, name, nullptr);
    }

    if (!parser.parse(arguments)) {
        return {Action::UsageError, errorAndUsage(parser.errorText(), parser, arguments)};
    }
    if (parser.isSet(help)) {
        return {Action::Help, usage(parser, arguments)};
    }
    if (parser.isSet(version)) {
        return {Action::Version, QStringLiteral("memvane " MEMVANE_VERSION "\n")};
    }
    if (!parser.positionalArguments().isEmpty()) {
        const QString error = QStringLiteral("Unexpected argument '%1'.")
                                  .arg(parser.positionalArguments().constFirst());
        return {Action::UsageError, errorAndUsage(error, parser, arguments)};
    }
    return {Action::Run, QString()};
}

QStringList CommandLine::arguments(int argc, const char* const* argv) {
    QStringList list;
    list.reserve(argc);
    for (int i = 0; i < argc; ++i) {
        list.append(QString::fromLocal8Bit(argv[i]));
    }
    return list;
}

int CommandLine::exitCode() const {
    return action_ == Action::UsageError ? kUsageErrorExitCode : 0;
}

int CommandLine::print() const {
    const QByteArray bytes = text_.toLocal8Bit();
    std::fputs(bytes.constData(), action_ == Action::UsageError ? stderr : stdout);
    return exitCode();
}

}  // namespace memvane
