// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/appSetup.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSettings>

void setUpTestApplication()
{
    setUpApplication();
}

bool showActive(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return true;
}

bool noWindowLeft()
{
    // Waiting runs the deferred deletions (deleteLater) of windows already closed.
    if (QTest::qWaitFor([] { return QApplication::topLevelWidgets().isEmpty(); }, 1000))
        return true;
    QStringList left;
    for (const QWidget *window : QApplication::topLevelWidgets())
        left << QStringLiteral("%1 \"%2\"%3")
                    .arg(QLatin1String(window->metaObject()->className()), window->objectName(),
                         window->isVisible() ? QStringLiteral(" (shown)") : QString());
    qWarning("top-level windows left: %s", qPrintable(left.join(QLatin1String(", "))));
    // Deleted, so that the next test starts clean and only the leaking test fails.
    // A window may own another one: each is deleted only while it still exists.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    return false;
}

QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForStarted() || !tool.waitForFinished(60000)) {
        qWarning("%s did not run: install poppler-utils", qPrintable(program));
        return {};
    }
    if (tool.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), tool.readAllStandardError().constData());
    return tool.readAllStandardOutput();
}

void useSettingsUnder(const QString &folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       folder + QStringLiteral("/etc"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       folder + QStringLiteral("/home"));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

MainWindowTest::~MainWindowTest()
{
    delete form;
}

bool MainWindowTest::openMainWindow()
{
    delete form;
    form = new TMainForm;
    return showActive(form);
}

bool MainWindowTest::reachStep(int step)
{
    if (step < FirstStep || step > LastStep) {
        qWarning("no step %d in the lesson", step);
        return false;
    }
    if (form->CurrentStep == 0) form->StartExecute(nullptr);
    if (form->CurrentStep > step) {
        qWarning("the lesson is past step %d already", step);
        return false;
    }
    while (form->CurrentStep < step) {
        const int before = form->CurrentStep;
        form->passStep();
        if (form->CurrentStep != before + 1) {
            qWarning("the pass pattern led from step %d to step %d", before,
                     int(form->CurrentStep));
            return false;
        }
    }
    if (form->CurrentStep != step) {
        qWarning("the lesson is at step %d, not %d", int(form->CurrentStep), step);
        return false;
    }
    const QWidget *page = form->TheoryFrame->page(QLatin1String(stepRow(quint8(step)).page));
    if (!page || !page->isVisible()) {
        qWarning("the page of step %d is not shown", step);
        return false;
    }
    return true;
}

TTheoryFrame *MainWindowTest::w() const
{
    return form->TheoryFrame;
}

bool MainWindowTest::closeMainWindow()
{
    delete form;
    form = nullptr;
    return noWindowLeft();
}

ModalCloser::ModalCloser()
{
    connect(&m_timer, &QTimer::timeout, this, &ModalCloser::poll);
    m_timer.start(10);
}

void ModalCloser::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        closed << box->text();
    else
        closed << modal->windowTitle();
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}
