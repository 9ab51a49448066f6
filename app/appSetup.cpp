// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/appSetup.h"

#include "classroom/classFolder.h"
#include "classroom/classSettings.h"
#include "classroom/classSummary.h"
#include "controls/accessibility.h"
#include "controls/focusFrame.h"
#include "controls/windowFrame.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>
#include <csignal>

namespace
{
const QString ProgramVersionText = QStringLiteral("0.1a");
}

QFont lessonFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStretch(QFont::Unstretched);
    return font;
}

bool installQtTranslations()
{
    // The lesson speaks Russian whatever the desktop's language: Qt's own texts (the
    // browser's context menu, standard buttons and dialogs) too, when the translations
    // are installed.
    auto *qtTexts = new QTranslator(QCoreApplication::instance());
    if (qtTexts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qtTexts))
        return true;
    delete qtTexts;
    return false;
}

void setUpProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void setUpApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QCoreApplication::setApplicationVersion(ProgramVersionText);
    // The desktop entry of the installed program: its icon and name on the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tarvelo.Tarvelo"));
    // The lesson's layouts are drawn for the classic desktop look: captions on the frame
    // of their group boxes, bevelled panels and buttons.
    if (QStyle *classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);
    // The layouts name the classic Windows faces; Liberation has the same metrics,
    // so texts keep their widths and look-ups stay cheap.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"),
                                                               QStringLiteral("DejaVu Sans Mono")});
    QApplication::setFont(lessonFont());
    installQtTranslations();
    keepWindowsWithinScreen();
    installAccessibleRoles();
    installFocusFrames();
}

ApplicationArguments::ApplicationArguments(int argc, char **argv)
{
    static char fallbackName[] = "tarvelo";
    m_argv[0] = argc > 0 && argv[0] ? argv[0] : fallbackName;
}

namespace
{

QString helpText()
{
    return QStringLiteral(
        "Использование:\n"
        "  tarvelo                      урок для ученика\n"
        "  tarvelo --class [ПАПКА]      сводка по классу: ход урока каждого ученика\n"
        "  tarvelo --class [ПАПКА] --csv ФАЙЛ\n"
        "                               оценки класса в CSV для журнала Moodle, без окна\n"
        "  tarvelo --help               эта справка\n"
        "  tarvelo --version            версия программы\n"
        "\n"
        "Без ПАПКИ берётся папка класса из настроек: [class] folder=... в\n"
        "~/.config/tarvelo/tarvelo.conf или /etc/xdg/tarvelo/tarvelo.conf.\n"
        "Подробнее: man tarvelo.\n");
}

} // namespace

QStringList commandLineArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty()) arguments << QStringLiteral("tarvelo");
    return arguments;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption classOption(QStringLiteral("class"));
    const QCommandLineOption csvOption(QStringLiteral("csv"), QString(), QStringLiteral("file"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({classOption, csvOption, helpOption, versionOption});
    parser.addPositionalArgument(QStringLiteral("folder"), QString());

    CommandLine command;
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("tarvelo"))).fileName();
    const auto error = [&command, &program](const QString &what) {
        command.action = CommandLine::Error;
        command.message = QStringLiteral("%1: %2\nСправка: %1 --help\n").arg(program, what);
        return command;
    };
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return error(unknown.isEmpty()
                         ? QStringLiteral("у параметра --csv нет имени файла.")
                         : QStringLiteral("неизвестный параметр «%1».").arg(unknown.first()));
    }
    if (parser.isSet(helpOption)) {
        command.action = CommandLine::ShowHelp;
        command.message = helpText();
        return command;
    }
    if (parser.isSet(versionOption)) {
        command.action = CommandLine::ShowVersion;
        command.message = QStringLiteral("Tarvelo %1\n").arg(ProgramVersionText);
        return command;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1) return error(QStringLiteral("папка класса может быть только одна."));
    if (!folders.isEmpty() && !parser.isSet(classOption))
        return error(QStringLiteral("папку класса задают после --class."));
    command.folder = folders.value(0);
    if (parser.isSet(csvOption)) {
        command.csvFile = parser.value(csvOption);
        if (command.csvFile.isEmpty())
            return error(QStringLiteral("у параметра --csv нет имени файла."));
        command.action = CommandLine::ClassCsv;
    } else if (parser.isSet(classOption)) {
        command.action = CommandLine::ClassWindow;
    }
    return command;
}

void resolveClassFolder(CommandLine &command)
{
    if (command.action != CommandLine::ClassWindow && command.action != CommandLine::ClassCsv)
        return;
    if (command.folder.isEmpty()) command.folder = configuredClassFolder();
    if (command.folder.isEmpty()) {
        command.action = CommandLine::Error;
        command.message =
            QStringLiteral("Папка класса не задана. Укажите её: tarvelo --class ПАПКА, или в "
                           "настройках: [class] folder=... (man tarvelo).\n");
    }
}

int runClassCsv(const CommandLine &command)
{
    ClassFolderReader reader(command.folder);
    const ClassSnapshot snapshot = reader.scan();
    QTextStream err(stderr);
    if (!snapshot.folderError.isEmpty()) {
        err << snapshot.folderError << " " << QDir::toNativeSeparators(command.folder) << Qt::endl;
        return 1;
    }
    for (const FolderNote &note : snapshot.notes)
        err << QStringLiteral("Пропущен «%1»: %2").arg(note.file, note.text) << Qt::endl;
    const QString failure = saveClassCsv(snapshot.runs, command.csvFile);
    if (!failure.isEmpty()) {
        err << failure << Qt::endl;
        return 1;
    }
    // Written, but without every pupil: a script must not take it for the whole class.
    if (snapshot.incomplete()) {
        err << notReadText(snapshot) << Qt::endl;
        return 3;
    }
    return 0;
}
