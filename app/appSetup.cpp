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
#include <QMessageBox>
#include <QStyleFactory>
#include <QTranslator>
#include <csignal>

namespace
{
const QString ProgramVersionText = QStringLiteral(TARVELO_VERSION_TEXT);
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
        "    --run newest|best|first    какой урок ученика засчитать: последний законченный\n"
        "                               (так без --run), лучший законченный или первый\n"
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
    const QCommandLineOption runOption(QStringLiteral("run"), QString(), QStringLiteral("which"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({classOption, csvOption, runOption, helpOption, versionOption});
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
                         ? QStringLiteral("у параметра %1 нет значения.")
                               .arg(parser.errorText().contains(QLatin1String("run"))
                                        ? QStringLiteral("--run")
                                        : QStringLiteral("--csv"))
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
        if (parser.isSet(runOption)) {
            const QString which = parser.value(runOption);
            if (which == QLatin1String("newest"))
                command.runChoice = RunChoice::NewestFinished;
            else if (which == QLatin1String("best"))
                command.runChoice = RunChoice::BestFinished;
            else if (which == QLatin1String("first"))
                command.runChoice = RunChoice::First;
            else
                return error(QStringLiteral("--run бывает newest, best или first."));
        }
    } else if (parser.isSet(runOption)) {
        return error(QStringLiteral("--run задают вместе с --csv."));
    } else if (parser.isSet(classOption)) {
        command.action = CommandLine::ClassWindow;
    }
    return command;
}

QString noClassFolderText()
{
    return QStringLiteral(
        "Папка класса не задана. Укажите её: tarvelo --class ПАПКА, или в настройках: строки "
        "\"[class]\" и \"folder=/путь/к/папке\" в /etc/xdg/tarvelo/tarvelo.conf (для всего "
        "компьютера) или в ~/.config/tarvelo/tarvelo.conf (для себя). Подробнее: man tarvelo.");
}

QMessageBox *noClassFolderBox(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Сводка по классу"), text,
                                QMessageBox::Close);
    box->setObjectName(QStringLiteral("NoClassFolderBox"));
    return box;
}

void resolveClassFolder(CommandLine &command)
{
    if (command.action != CommandLine::ClassWindow && command.action != CommandLine::ClassCsv)
        return;
    if (command.folder.isEmpty()) command.folder = configuredClassFolder();
    if (command.folder.isEmpty()) {
        command.message = noClassFolderText();
        // The class window says so in a window of its own (the desktop menu has no terminal).
        if (command.action == CommandLine::ClassCsv) {
            command.action = CommandLine::Error;
            command.message += QLatin1Char('\n');
        }
    }
}

int runClassCsv(const CommandLine &command)
{
    ClassFolderReader reader(command.folder);
    ClassSnapshot snapshot = reader.scan();
    judgeRuns(snapshot.runs, configuredTrust());
    QTextStream err(stderr);
    if (!snapshot.folderError.isEmpty()) {
        err << snapshot.folderError << " " << QDir::toNativeSeparators(command.folder) << Qt::endl;
        return 1;
    }
    for (const FolderNote &note : snapshot.notes)
        err << QStringLiteral("Пропущен «%1»: %2").arg(note.file, note.text) << Qt::endl;
    const ClassMarks marks = classMarks(snapshot, command.runChoice);
    const QString failure = saveClassCsv(marks, command.csvFile);
    if (!failure.isEmpty()) {
        err << failure << Qt::endl;
        return 1;
    }
    if (!marks.leftOut.isEmpty())
        err << QStringLiteral("Не вошли в оценки: %1 (почему — в «%2»).")
                   .arg(marks.leftOut.size())
                   .arg(QDir::toNativeSeparators(csvNotePath(command.csvFile)))
            << Qt::endl;
    // Marks with pupils missing for want of rights are not the class's marks.
    if (const int unreadable = unreadableRecords(snapshot)) {
        err << unreadableText(unreadable) << Qt::endl;
        return 1;
    }
    // Written, but without every pupil: a script must not take it for the whole class.
    if (snapshot.incomplete()) {
        err << notReadText(snapshot) << Qt::endl;
        return 3;
    }
    return 0;
}
