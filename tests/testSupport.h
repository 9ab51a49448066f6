#pragma once

#include <QtTest>

class QWidget;

// Shared start-up for every test executable: the same application settings as the
// program.
void setUpTestApplication();

// Shows a window, waits until it is on screen and makes it the active window, so that
// focus and shortcuts reach it as they reach a pupil's window.
bool showActive(QWidget *window);

// Closes the modal windows that appear while it lives (message boxes, dialogs run with
// exec()), recording each one's text, so a test can drive code that opens them.
class ModalCloser : public QObject
{
public:
    ModalCloser();
    // Texts of the closed windows: a message box's text, else the window title.
    QStringList closed;

private:
    void poll();
    QTimer m_timer;
};

#define TARVELO_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        setUpTestApplication();                                                                    \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
