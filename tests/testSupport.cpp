#include "tests/testSupport.h"

#include "app/appSetup.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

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
