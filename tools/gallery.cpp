// Grabs every page of the lesson into PNG files, so anyone can look at the program
// without clicking through it:  gallery OUTDIR   (run it from the folder of the task texts)

#include "app/AboutFormUnit.h"
#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "lesson/TheoryFrameUnit.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(out);

    TMainForm form;
    form.show();
    const auto save = [&](const QString &name) {
        QApplication::processEvents();
        form.grab().save(QDir(out).filePath(name + QStringLiteral(".png")));
    };
    save(QStringLiteral("00-introduction"));
    form.StartExecute(nullptr);
    for (int step = 1; step <= 12; ++step) {
        save(QStringLiteral("%1-step").arg(step, 2, 10, QLatin1Char('0')));
        if (step < 12) form.passStep();
    }
    form.StepCCheckFrameExecute(nullptr);
    save(QStringLiteral("13-results"));

    // The two windows, shown without their modal loop so they can be grabbed.
    const auto saveWindow = [&](QWidget *window, const QString &name, int settleMs) {
        window->show();
        QEventLoop settle;
        QTimer::singleShot(settleMs, &settle, &QEventLoop::quit);
        settle.exec();
        window->grab().save(QDir(out).filePath(name + QStringLiteral(".png")));
        window->hide();
    };
    saveWindow(form.AboutForm, QStringLiteral("14-about"), 100);
    form.HelpForm->LoadHelpPage(1);
    saveWindow(form.HelpForm, QStringLiteral("15-help"), 4000); // the browser loads the page
    return 0;
}
