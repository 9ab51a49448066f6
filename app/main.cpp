// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "app/endAtOnce.h"
#include "classroom/ClassWindow.h"
#include "classroom/classSettings.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

#include <cstdio>

int main(int argc, char *argv[])
{
    setUpProcess();
    CommandLine command = parseCommandLine(commandLineArguments(argc, argv));
    resolveClassFolder(command);
    switch (command.action) {
    case CommandLine::ShowHelp:
    case CommandLine::ShowVersion:
        std::fputs(command.message.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Error:
        std::fputs(command.message.toLocal8Bit().constData(), stderr);
        return 2;
    case CommandLine::ClassCsv: {
        // No window and no display needed.
        QCoreApplication app(argc, argv);
        return runClassCsv(command);
    }
    case CommandLine::ClassWindow:
    case CommandLine::Lesson:
        break;
    }

    const auto run = [&] {
        ApplicationArguments arguments(argc, argv);
        QApplication app(arguments.argc(), arguments.argv());
        setUpApplication();
        if (command.action == CommandLine::ClassWindow && command.folder.isEmpty()) {
            // Started from the desktop menu there is no terminal to read a message on.
            std::unique_ptr<QMessageBox> box(noClassFolderBox(command.message));
            box->exec();
            return 1;
        }
        if (command.action == CommandLine::ClassWindow) {
            ClassWindow classWindow(command.folder);
            classWindow.show();
            return app.exec();
        }
        TMainForm mainForm;
        mainForm.show();
        return app.exec();
    };
    // Only with a class folder may a thread of the program wait for a share.
    if (command.action == CommandLine::ClassWindow || !configuredClassFolder().isEmpty())
        return runEndingAtOnce(run);
    return run();
}
