// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QtTest>

class QWidget;
class TMainForm;
class TTheoryFrame;

// Shared start-up for every test executable: the same application settings as the
// program.
void setUpTestApplication();

// Shows a window, waits until it is on screen and makes it the active window, so that
// focus and shortcuts reach it as they reach a pupil's window.
bool showActive(QWidget *window);

// True when no top-level window is left alive, after the deferred deletions have run;
// otherwise warns with the class and name of every window left, deletes them and returns
// false. A test that opens windows calls it at cleanup, so that a window nobody owns (a
// dialog created without a parent, say) fails the test that leaked it, and only that one.
bool noWindowLeft();

// Writes `bytes` to the file `path`, replacing what it held; false if that fails.
bool writeFile(const QString &path, const QByteArray &bytes);
// The program's settings read from below `folder`: the machine's files from `folder`/etc,
// the user's from `folder`/home (each then holds tarvelo/tarvelo.conf).
void useSettingsUnder(const QString &folder);
// Runs a poppler tool and returns what it printed; a tool that is missing fails the test
// (setup.sh installs poppler-utils).
QByteArray runTool(const QString &program, const QStringList &arguments);

// The base of the test classes that drive the main window. In init(), QVERIFY(openMainWindow());
// in cleanup(), QVERIFY(closeMainWindow()). In between, `form` is the window, shown and active.
class MainWindowTest : public QObject
{
protected:
    ~MainWindowTest() override;

    // A new main window, shown and active, at the start page.
    bool openMainWindow();
    // Starts the lesson unless it is under way, then passes the steps before `step` through
    // the pass pattern, one step at a time; true when `step` is the current step and its
    // page is shown.
    bool reachStep(int step);
    // Deletes the main window; false when a top-level window is left after it.
    bool closeMainWindow();

    TMainForm *form = nullptr;
    // The lesson workspace of `form`.
    TTheoryFrame *w() const;
};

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
