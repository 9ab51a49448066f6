// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// Grabs every page of the lesson into PNG files, so anyone can look at the program
// without clicking through it:  gallery OUTDIR   (run it from the folder of the task texts)

#include "app/AboutFormUnit.h"
#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "lesson/StepDFrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/lessonReport.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>
#include <QtMath>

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

    // The teacher's report of a lesson with some wrong answers and help on two steps and a
    // few lines on the board (look at it with pdftoppm).
    LessonReport report;
    report.pupilName = QStringLiteral("Образец Ученика");
    report.madeAt = QDateTime::currentDateTime();
    const QStringList attempts{"2",       "1", "3", "1", "4",       "1",
                               "Пройден", "3", "1", "2", "Пройден", "Пройден"};
    for (int step = 1; step <= 12; ++step) {
        report.resultLines << (step < 10 ? QStringLiteral("Вопрос %1 : %2")
                                         : QStringLiteral("Вопрос %1: %2"))
                                  .arg(step)
                                  .arg(attempts[step - 1]);
        report.helpUsed << (step == 5 || step == 8);
    }
    report.drawing = {{{2, 2}, {16, 2}, pattern::LineKind::Contour},
                      {{16, 2}, {16, 16}, pattern::LineKind::Contour},
                      {{2, 5}, {16, 5}, pattern::LineKind::Fold}};
    report.patternCheck = pattern::checkPattern(report.drawing);
    QFile pdf(QDir(out).filePath(QStringLiteral("13-report.pdf")));
    if (pdf.open(QIODevice::WriteOnly)) pdf.write(lessonReportPdf(report));
    pdf.close();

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

    // Every help page beside the program: the window as it opens, and the whole page drawn at
    // the window's width in window-high parts, to read what lies below the fold.
    THelpForm *help = form.HelpForm;
    const auto savePage = [&](const QString &name) {
        saveWindow(help, name, 50);
        QTextDocument *page = help->WebBrowser1->document();
        const QSize part = help->WebBrowser1->viewport()->size();
        const int height = qCeil(page->size().height());
        for (int top = 0, number = 1; top < height; top += part.height(), ++number) {
            QImage image(part, QImage::Format_RGB32);
            image.fill(help->WebBrowser1->palette().base().color());
            QPainter painter(&image);
            painter.translate(0, -top);
            page->drawContents(&painter, QRectF(0, top, part.width(), part.height()));
            painter.end();
            image.save(QDir(out).filePath(name + QStringLiteral("-part%1.png").arg(number)));
        }
    };
    for (int step = 0; step <= 12; ++step) {
        const QUrl url = helpPageUrl(help->executablePath, step);
        if (!QFileInfo::exists(url.toLocalFile())) continue;
        help->LoadHelpPage(step);
        savePage(QStringLiteral("15-help%1").arg(step, 2, 10, QLatin1Char('0')));
        // The pages a help page links to, such as the answers of its self-test.
        const QDir folder = QFileInfo(url.toLocalFile()).dir();
        for (const QString &linked :
             folder.entryList({QStringLiteral("help%1_*.htm").arg(step)}, QDir::Files)) {
            help->WebBrowser1->setSource(QUrl::fromLocalFile(folder.filePath(linked)));
            savePage(QStringLiteral("15-help%1-%2")
                         .arg(step, 2, 10, QLatin1Char('0'))
                         .arg(QFileInfo(linked).completeBaseName()));
        }
    }
    return 0;
}
