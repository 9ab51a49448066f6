// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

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
    for (int step = 0; step <= 12; ++step) {
        if (!QFileInfo::exists(helpPageUrl(help->executablePath, step).toLocalFile())) continue;
        help->LoadHelpPage(step);
        const QString name = QStringLiteral("15-help%1").arg(step, 2, 10, QLatin1Char('0'));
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
    }
    return 0;
}
