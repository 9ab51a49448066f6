// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "classroom/classSummary.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Start-up steps shared by the program and its tests.
//
// Nothing is set before the QApplication exists. Deliberately not
// Qt::AA_ShareOpenGLContexts: it makes Qt create a shared OpenGL context with the
// application, which loads the GL driver and doubles start-up time and memory.

// First thing in main(), before any window or file: the process's own settings. SIGXFSZ is
// ignored, so that a write beyond a file-size limit (RLIMIT_FSIZE, as lab images set for
// pupils) fails like a full disk, with the program's message, instead of ending the program
// and the lesson with it.
void setUpProcess();

// Right after the QApplication exists: names, font substitutions, Qt's Russian texts.
void setUpApplication();

// The font of the lesson's windows, MS Sans Serif 8 points, every attribute stated. Each
// window sets it as its own, so a platform theme (qt6ct, say) that gives the application
// another font leaves the fixed layouts as they are; larger text comes from scaling the
// whole window (QT_SCALE_FACTOR).
QFont lessonFont();

// Installs Qt's own Russian translations if they are installed on the system; false if not.
bool installQtTranslations();

// What the command line asks for: the lesson (no arguments), the class window
// (--class [FOLDER]), the class's CSV without a window (--csv FILE), --help or --version.
struct CommandLine {
    enum Action { Lesson, ClassWindow, ClassCsv, ShowHelp, ShowVersion, Error };
    Action action = Lesson;
    QString folder; // as given; empty: the configured class folder
    QString csvFile;
    RunChoice runChoice = RunChoice::NewestFinished; // --run newest|best|first
    QString message; // the help, the version or what is wrong, in Russian
};
// Reads the program's arguments (the first is its name). Pure: nothing is looked up.
CommandLine parseCommandLine(const QStringList &arguments);
// The arguments as the system gave them, for parseCommandLine.
QStringList commandLineArguments(int argc, char **argv);
// Fills in the configured folder where none was given. With none: --csv is an Error; the
// class window keeps an empty folder and `message` says how to set one, for a window.
void resolveClassFolder(CommandLine &command);
// How to set the class folder, in Russian; and the window that says it, for
// `tarvelo --class` with no folder (the desktop menu's "Сводка по классу").
QString noClassFolderText();
class QMessageBox;
QMessageBox *noClassFolderBox(const QString &text);
// Runs --csv: reads the class folder, writes the CSV; the exit code. Needs no display.
int runClassCsv(const CommandLine &command);

// What the application object is given of the command line: the program's name alone.
// The program reads its own options above, and Qt's own options (-reverse, -qwindowtitle,
// -style, …) would change the designed window; the platform and the display come from
// the environment (QT_QPA_PLATFORM, DISPLAY). Must outlive the application object,
// which keeps references to both.
class ApplicationArguments
{
public:
    ApplicationArguments(int argc, char **argv);
    ApplicationArguments(const ApplicationArguments &) = delete;
    ApplicationArguments &operator=(const ApplicationArguments &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_argv; }

private:
    int m_argc = 1;
    char *m_argv[2] = {};
};
