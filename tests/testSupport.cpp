#include "tests/testSupport.h"

#include "app/appSetup.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include <unistd.h>

void prepareTestEnvironment()
{
    // Chromium refuses to start as root unless its sandbox is off; the tests open
    // help pages, and CI runs them as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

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
