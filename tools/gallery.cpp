// Grabs every page of the lesson into PNG files, so anyone can look at the program
// without clicking through it:  gallery OUTDIR   (run it from the folder of the task texts)

#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "lesson/TheoryFrameUnit.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    prepareApplication();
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
        if (step < 12) form.PassStep();
    }
    form.StepCCheckFrameExecute(nullptr);
    save(QStringLiteral("13-results"));
    return 0;
}
