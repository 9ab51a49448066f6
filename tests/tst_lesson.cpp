// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The lesson spine: start routine, dispatch, pass and fail patterns, task texts, restart,
// the workspace's default button and splitters, and the results page.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "board/ris_frame.h"
#include "lesson/StepDFrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"
#include "lesson/taskText.h"
#include "pages/Step89FrameUnit.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace
{
// The number makes each step's text different, so the memo shows which file was loaded. The
// Cyrillic letters try the decoding and the second line tries the line ends.
QString taskTextOf(int step)
{
    return QStringLiteral("Задание шага %1\nвторая строка").arg(step);
}
} // namespace

// The folder of task texts is shared by the whole class, but init writes all twelve files again
// before each test or row. A test may therefore delete or replace a text without harm to the next
// one.
class TestLesson : public MainWindowTest
{
    Q_OBJECT

private:
    // Lives as long as the test object, so cleanupTestCase has left the folder before it is
    // removed.
    QTemporaryDir m_dir;
    QString m_previousDir;

    // Task texts of our own, in Windows-1251 with CRLF line ends, in a working folder of
    // their own, so the tests do not depend on the lesson's wording.
    void writeTaskTexts()
    {
        QStringEncoder cp1251("windows-1251");
        for (int step = 1; step <= 12; ++step) {
            QString text = taskTextOf(step);
            // The memo is later compared with taskTextOf(), which has a bare \n, so these CRLF
            // ends also prove that loading turns them into single line breaks.
            text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
            // A failed check returns from this helper alone; the caller goes on, with the test
            // already marked as failed.
            QVERIFY(writeFile(m_dir.filePath(QStringLiteral("Step%1.txt").arg(step)),
                              cp1251.encode(text)));
        }
    }

    // Comparing the whole list with one name shows both that the page is visible and that no other
    // is. isVisible() also depends on the parents, so the list is empty while the workspace is
    // hidden.
    QStringList visiblePages() const
    {
        QStringList names;
        for (QWidget *page : w()->pages())
            if (page->isVisible()) names << page->objectName();
        return names;
    }

    // A control of the task panel's or the page area's own layout, by its fixed name.
    template <class T = QWidget> T *taskControl(const char *name) const
    {
        // Gives null when no child has both this name and this type, so callers check the pointer
        // first. The search goes through all levels below the workspace; for a name used twice,
        // search from a nearer parent, as splittersKeepTheirLimits does for Panel1.
        return w()->findChild<T *>(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_previousDir); }

    void init()
    {
        // Comes before the window and before each test, because several tests remove or overwrite
        // Step1.txt or Step2.txt.
        writeTaskTexts();
        QVERIFY(openMainWindow());
    }
    void cleanup() { QVERIFY(closeMainWindow()); }

    void beforeTheLessonEverythingIsAtRest()
    {
        QCOMPARE(form->CurrentStep, quint8(0));
        QVERIFY(form->Step0Frame->isVisible());
        QVERIFY(!w()->isVisible());
        QVERIFY(!w()->nextButton()->isEnabled());
        QVERIFY(!w()->helpButton()->isEnabled());
        // A cell at rest has the plain button colour of the palette. Taking it from the workspace
        // keeps the test independent of the desktop's theme.
        const QColor face = w()->palette().color(QPalette::Button);
        for (int step = 1; step <= 12; ++step) {
            QCOMPARE(w()->statusLabel(step)->text(), QString());
            QCOMPARE(w()->statusPanel(step)->frameShadow(), QFrame::Raised);
            QCOMPARE(w()->cellColour(step), face);
        }
    }

    void startRoutineOpensStepOne()
    {
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        QCOMPARE(form->CurrentStep, quint8(1));
        QCOMPARE(form->AnswerMask, 0u);
        QCOMPARE(w()->cellColour(1), TTheoryFrame::CellGreen);
        QCOMPARE(w()->statusLabel(1)->text(), QStringLiteral("1"));
        // The cell shows its colour on screen, not only in its palette.
        const QImage cell = w()->statusLabel(1)->grab().toImage();
        // The pixel lies close to the corner, to catch the background and not the digit. Cell 2,
        // still at rest, is the counter-check.
        QCOMPARE(QColor(cell.pixel(2, 2)), TTheoryFrame::CellGreen);
        QCOMPARE(QColor(w()->statusLabel(2)->grab().toImage().pixel(2, 2)),
                 w()->palette().color(QPalette::Button));
        QCOMPARE(w()->taskMemo()->toPlainText(), taskTextOf(1));
        QVERIFY(!w()->nextButton()->isEnabled());
        QVERIFY(!w()->helpButton()->isEnabled());
        QCOMPARE(visiblePages(), QStringList{QStringLiteral("Step1Frame")});
        QVERIFY(w()->isVisible());
        QVERIFY(!form->Step0Frame->isVisible());
    }

    void passPattern_data()
    {
        // Each row passes the step in "passed" and describes the step after it. Passing 8, for
        // example, must give cell 9 the text "1" and stay on Step89Frame, with Step9Panel on show.
        // An empty panelAfter means that there are no panels to check.
        QTest::addColumn<int>("passed");
        QTest::addColumn<QString>("nextCellText");
        QTest::addColumn<QString>("pageAfter");
        QTest::addColumn<QString>("panelAfter");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addRow("question to question") << 1 << "1"
                                              << "Step2Frame"
                                              << "" << false;
        QTest::addRow("question to study page") << 6 << ""
                                                << "Step7Frame"
                                                << "" << true;
        QTest::addRow("study page to lists") << 7 << "1"
                                             << "Step89Frame"
                                             << "Step8Panel" << false;
        QTest::addRow("lists to boxes, same page") << 8 << "1"
                                                   << "Step89Frame"
                                                   << "Step9Panel" << false;
        QTest::addRow("definitions to rules") << 10 << ""
                                              << "StepBFrame"
                                              << "" << true;
        QTest::addRow("rules to board") << 11 << ""
                                        << "StepCFrame"
                                        << "" << true;
    }
    void passPattern()
    {
        QFETCH(int, passed);
        QFETCH(QString, nextCellText);
        QFETCH(QString, pageAfter);
        QFETCH(QString, panelAfter);
        QFETCH(bool, nextEnabled);
        QVERIFY(reachStep(passed));
        w()->helpButton()->setEnabled(true); // as after two wrong answers
        // Kept for the comparison after the pass: a finished cell must go on showing its count of
        // attempts.
        const QString cellText = w()->statusLabel(passed)->text();

        form->passStep();

        QCOMPARE(form->CurrentStep, quint8(passed + 1));
        QCOMPARE(w()->statusPanel(passed)->frameShadow(), QFrame::Sunken);
        QCOMPARE(w()->cellColour(passed), TTheoryFrame::CellGreen);
        QCOMPARE(w()->statusLabel(passed)->text(), cellText);
        QCOMPARE(w()->cellColour(passed + 1), TTheoryFrame::CellGreen);
        QCOMPARE(w()->statusLabel(passed + 1)->text(), nextCellText);
        QCOMPARE(w()->statusPanel(passed + 1)->frameShadow(), QFrame::Raised);
        QCOMPARE(w()->taskMemo()->toPlainText(), taskTextOf(passed + 1));
        QVERIFY(!w()->helpButton()->isEnabled());
        QCOMPARE(w()->nextButton()->isEnabled(), nextEnabled);
        QCOMPARE(visiblePages(), QStringList{pageAfter});
        if (!panelAfter.isEmpty()) {
            // Steps 8 and 9 share one page, so the page's name cannot tell them apart; which of
            // the two panels is visible does.
            auto *page = w()->page<TStep89Frame>();
            const bool eight = panelAfter == QLatin1String("Step8Panel");
            QCOMPARE(page->step8Panel()->isVisible(), eight);
            QCOMPARE(page->step9Panel()->isVisible(), !eight);
        }
    }

    // The step table refers to pages, panels, controls and commands by name. A misspelt name still
    // compiles, so each one is looked up here instead of being noticed when its step is opened.
    void everyRowNamesRealObjects()
    {
        for (quint8 step = FirstStep; step <= LastStep; ++step) {
            const StepRow &row = stepRow(step);
            // The row has to carry the number it was asked for; a row inserted or moved in the
            // table would show here.
            QCOMPARE(row.step, step);
            QVERIFY2(w()->page(QLatin1String(row.page)), row.page);
            if (row.clearCommand)
                QVERIFY2(form->command(QLatin1String(row.clearCommand)), row.clearCommand);
            // Each step needs a check command named after one character, so a two-digit number
            // must become a single letter, as in the page name StepBFrame for step 11.
            QVERIFY(form->command(
                QStringLiteral("Step%1CheckFrame").arg(QLatin1Char(stepLetter(row.step)))));
            QCOMPARE(row.taskText, QStringLiteral("Step%1.txt").arg(step));
            // The panels and the focused control are looked up by name on the row's page.
            QWidget *page = w()->page(QLatin1String(row.page));
            // The panels come as a pair: a row names both or neither.
            QCOMPARE(!row.panelShown, !row.panelHidden);
            for (const char *panel : {row.panelShown, row.panelHidden}) {
                if (!panel) continue;
                QVERIFY2(page->findChild<QWidget *>(QLatin1String(panel)), panel);
            }
            // With the same name twice, one panel would be both shown and hidden. The names are
            // compared as text, since two equal literals may have different addresses.
            if (row.panelShown) QVERIFY(qstrcmp(row.panelShown, row.panelHidden) != 0);
            if (row.focus) {
                const QWidget *focus = page->findChild<QWidget *>(QLatin1String(row.focus));
                QVERIFY2(focus, row.focus);
                // The focus policy is a set of bits. Qt::StrongFocus contains TabFocus and passes,
                // while Qt::ClickFocus does not, so the control must be reachable with the Tab
                // key.
                QVERIFY2(focus->focusPolicy() & Qt::TabFocus, row.focus);
            }
        }
    }

    void wrongAnswersCountAttemptsAndOfferHelpFromTheSecond_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("nextEnabledAfterFail");
        QTest::addRow("step 1") << 1 << false;
        QTest::addRow("step 6") << 6 << false;
        QTest::addRow("step 9") << 9 << false;
        QTest::addRow("step 10 keeps Далее enabled") << 10 << true;
    }
    void wrongAnswersCountAttemptsAndOfferHelpFromTheSecond()
    {
        QFETCH(int, step);
        QFETCH(bool, nextEnabledAfterFail);
        QVERIFY(reachStep(step));
        const QStringList pages = visiblePages();
        // The cell shows "1" when the step opens, so the first wrong answer already makes it "2".
        const QStringList expected{"2", "3", "4"};
        for (int i = 0; i < expected.size(); ++i) {
            // Switched on before each failure, so that a button found disabled afterwards was
            // disabled by failStep.
            w()->nextButton()->setEnabled(true); // as the page's rule would
            form->failStep();
            QCOMPARE(w()->statusLabel(step)->text(), expected[i]);
            // The first failure (i = 0, cell "2") leaves help off, the second (i = 1, cell "3")
            // turns it on, and it stays on after the third.
            QCOMPARE(w()->helpButton()->isEnabled(), i >= 1);
            QCOMPARE(w()->nextButton()->isEnabled(), nextEnabledAfterFail);
            QCOMPARE(form->CurrentStep, quint8(step));
            QCOMPARE(form->AnswerMask, 0u);
            QCOMPARE(visiblePages(), pages);
            QCOMPARE(w()->taskMemo()->toPlainText(), taskTextOf(step));
        }
    }

    void studyAndBoardStepsHaveNoFailPattern()
    {
        QVERIFY(reachStep(7));
        // Step 7 shows no count, and a failure must not start one: the cell stays empty and the
        // step does not change.
        form->failStep();
        QCOMPARE(w()->statusLabel(7)->text(), QString());
        QCOMPARE(form->CurrentStep, quint8(7));
    }

    void nextDispatchesOnTheStepNumber()
    {
        QVERIFY(reachStep(7));
        // Goes through the button instead of calling passStep, which tries the choice of the
        // step's command too. Step 7 suits this because its button is enabled without an answer.
        QTest::mouseClick(w()->nextButton(), Qt::LeftButton);
        QCOMPARE(form->CurrentStep, quint8(8));
    }

    void missingTaskTextShowsTheErrorAndChangesNothing()
    {
        QVERIFY(reachStep(1));
        // Removed after step 1 has opened: a text is read when its step begins and not at the
        // start of the lesson, so the failure comes with the next pass.
        QVERIFY(QFile::remove(m_dir.filePath("Step2.txt")));
        {
            ModalCloser closer;
            form->passStep();
            QCOMPARE(closer.closed, QStringList{QStringLiteral("Cannot open file Step2.txt")});
        }
        QCOMPARE(form->CurrentStep, quint8(1));
        // The text must be loaded before anything else of the change is done. Otherwise a failure
        // would leave cell 1 sunken or cell 2 coloured while the lesson still stood at step 1.
        QCOMPARE(w()->statusPanel(1)->frameShadow(), QFrame::Raised);
        QCOMPARE(w()->statusLabel(2)->text(), QString());
        QCOMPARE(w()->cellColour(2), w()->palette().color(QPalette::Button));
        QCOMPARE(visiblePages(), QStringList{QStringLiteral("Step1Frame")});
        QCOMPARE(w()->taskMemo()->toPlainText(), taskTextOf(1));

        writeTaskTexts(); // the file is back: the same press now passes
        form->passStep();
        QCOMPARE(form->CurrentStep, quint8(2));
    }

    void missingFirstTextKeepsTheIntroductionAndStartRetries()
    {
        QVERIFY(QFile::remove(m_dir.filePath("Step1.txt")));
        {
            ModalCloser closer;
            QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
            QCOMPARE(closer.closed, QStringList{QStringLiteral("Cannot open file Step1.txt")});
        }
        QVERIFY(form->Step0Frame->isVisible());
        QVERIFY(!w()->isVisible());
        // With the file back, the same button in the same window must work; the failed start has
        // left nothing behind that blocks a second one.
        writeTaskTexts();
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        QVERIFY(w()->isVisible());
        QCOMPARE(w()->taskMemo()->toPlainText(), taskTextOf(1));
    }

    void unusualTaskTextsAreShownAsDecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // 0x98 has no letter in Windows-1251 and passes as the control character U+0098;
        // 0xC0 0xFF are А and я.
        QTest::addRow("byte without a letter")
            << QByteArray("\xC0\x98\xFF", 3) << QStringLiteral("А\u0098я");
        // Byte 0xE0 is the letter а, U+0430. 4000 of them stay below the 4096 characters at which
        // a line is broken for display, so the text is shown as one line.
        QTest::addRow("no line break") << QByteArray(4000, '\xE0') << QString(4000, QChar(0x0430));
        // 5000 letters are one break more than fits: 4096 go on the first line and the remaining
        // 904 on the second.
        QTest::addRow("endless word broken for display")
            << QByteArray(5000, '\xE0')
            << QString(4096, QChar(0x0430)) + "\n" + QString(904, QChar(0x0430));
        // A lone CR counts as a line break just as LF does, so the five bytes give three lines.
        QTest::addRow("bare CR and LF") << QByteArray("a\rb\nc") << QStringLiteral("a\nb\nc");
        QTest::addRow("empty") << QByteArray() << QString();
    }
    void unusualTaskTextsAreShownAsDecoded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QVERIFY(writeFile(m_dir.filePath("Step1.txt"), bytes));
        // Calls the start routine directly; the way through the button is tried in
        // startRoutineOpensStepOne.
        form->StartExecute(nullptr);
        QCOMPARE(w()->taskMemo()->toPlainText(), shown);
    }

    void aTenMegabyteTaskTextLoads()
    {
        QByteArray big;
        big.reserve(10 * 1024 * 1024);
        // Each piece is 8 bytes, seven letters and a space, so 1310720 of them make exactly 10 MiB
        // without a single line break.
        while (big.size() < 10 * 1024 * 1024)
            big += "\xC7\xE0\xE4\xE0\xED\xE8\xE5 "; // "Задание "
        QVERIFY(writeFile(m_dir.filePath("Step1.txt"), big));
        form->StartExecute(nullptr);
        QCOMPARE(form->CurrentStep, quint8(1));
        // The first megabyte is shown, every character of it, the one endless line broken
        // for display only; the last line says that the text was cut.
        QString shown = w()->taskMemo()->toPlainText();
        QVERIFY(shown.endsWith(QLatin1Char('\n') + taskTextCutNote()));
        // Takes off the note but leaves the line break in front of it, which the next two lines
        // count and then remove.
        shown.chop(taskTextCutNote().size());
        // A megabyte of characters with a break at least every 4096 needs about 250 breaks, so 200
        // is a loose lower bound.
        QVERIFY(shown.count(QLatin1Char('\n')) > 200);
        // Without the breaks, exactly the characters taken from the file remain, so none was lost
        // or doubled where a line was broken. The copy is needed because remove() changes its
        // string and shown is used again below.
        QCOMPARE(QString(shown).remove(QLatin1Char('\n')).size(), TaskTextLimit);
        QVERIFY(shown.startsWith(QStringLiteral("Задание Задание")));
        // A new size makes the memo lay out the long text again, which it must survive.
        form->resize(form->width() + 100, form->height() + 100);
        QApplication::processEvents();
    }

    void restartDuringTheLessonBeginsAfresh()
    {
        QVERIFY(reachStep(3));
        w()->nextButton()->setEnabled(true);
        // Leaves something for the restart to clear: step 3 has a count of 2, and after the two
        // passes the cells of steps 1 to 4 are sunken.
        form->failStep();
        form->passStep();
        form->passStep();
        QCOMPARE(form->CurrentStep, quint8(5));

        form->StartMenuItem->trigger();

        QCOMPARE(form->CurrentStep, quint8(1));
        QCOMPARE(visiblePages(), QStringList{QStringLiteral("Step1Frame")});
        QCOMPARE(w()->statusLabel(1)->text(), QStringLiteral("1"));
        QCOMPARE(w()->cellColour(1), TTheoryFrame::CellGreen);
        QCOMPARE(w()->statusPanel(1)->frameShadow(), QFrame::Raised);
        for (int step = 2; step <= 12; ++step) {
            QCOMPARE(w()->statusLabel(step)->text(), QString());
            QCOMPARE(w()->statusPanel(step)->frameShadow(), QFrame::Raised);
            QCOMPARE(w()->cellColour(step), w()->palette().color(QPalette::Button));
        }
        QCOMPARE(w()->taskMemo()->toPlainText(), taskTextOf(1));
    }

    void restartFromTheResultsPage()
    {
        QVERIFY(reachStep(12));
        // From step 12 "Далее >" leads to 13, the results page, which has no progress cell of its
        // own.
        form->ClickNextExecute(nullptr);
        QCOMPARE(form->CurrentStep, quint8(13));
        form->StartMenuItem->trigger();
        QCOMPARE(form->CurrentStep, quint8(1));
        QCOMPARE(visiblePages(), QStringList{QStringLiteral("Step1Frame")});
    }

    void theDrawingOutlivesARestart()
    {
        QVERIFY(reachStep(12));
        TFrame2 *board = w()->page<TFrame2>();
        QVERIFY(board->isVisible());
        QWidget *paper = board->PaintBox1;
        QTest::mousePress(paper, Qt::LeftButton, {}, QPoint(30, 30));
        // A press and a release at another point make one segment; no move event is needed between
        // them.
        QTest::mouseRelease(paper, Qt::LeftButton, {}, QPoint(150, 30));
        QCOMPARE(board->SegmentCount, 1);
        // A copy taken before the restart, so the later comparison is against the old values and
        // not against the board itself.
        const TSegment line = board->Segments[0];

        form->StartMenuItem->trigger();
        QVERIFY(!board->isVisible());
        // Walks through all steps again until the board is shown; hiding its page must not have
        // cleared the drawing.
        while (form->CurrentStep < 12)
            form->passStep();
        QVERIFY(board->isVisible());
        QCOMPARE(board->SegmentCount, 1);
        QCOMPARE(board->Segments[0], line);
    }

    void failedRestartLeavesTheLessonAsItWas()
    {
        QVERIFY(reachStep(4));
        QVERIFY(QFile::remove(m_dir.filePath("Step1.txt")));
        {
            ModalCloser closer;
            form->StartMenuItem->trigger();
            QCOMPARE(closer.closed.size(), 1);
        }
        QCOMPARE(form->CurrentStep, quint8(4));
        QCOMPARE(visiblePages(), QStringList{QStringLiteral("Step4Frame")});
        // Cell 3 is still sunken, so the restart did not reset the progress cells before it knew
        // that the first text could be read.
        QCOMPARE(w()->statusPanel(3)->frameShadow(), QFrame::Sunken);
    }

    void enterPressesNextOnlyWhileEnabled()
    {
        QVERIFY(reachStep(1));
        QVERIFY(!w()->nextButton()->isEnabled());
        // The key goes to the page, not to the button, so Enter has to find its own way to "Далее
        // >". The main Return key is tried here and the keypad's Enter below.
        QTest::keyClick(w()->page<TStep1Frame>(), Qt::Key_Return);
        QCOMPARE(form->CurrentStep, quint8(1));

        QVERIFY(reachStep(7)); // a study page: "Далее >" is enabled
        form->TheoryFrame->page<TStep7Frame>()->setFocus();
        QTest::keyClick(w()->page<TStep7Frame>(), Qt::Key_Enter);
        QCOMPARE(form->CurrentStep, quint8(8));
    }

    void aFocusedButtonTakesEnterItself()
    {
        QVERIFY(reachStep(11));
        // "Далее >" must be enabled here: if it were not, the unchanged step at the end would not
        // show that the focused button kept the key for itself.
        QVERIFY(w()->nextButton()->isEnabled());
        w()->helpButton()->setEnabled(true);
        int helpClicks = 0;
        connect(w()->helpButton(), &QPushButton::clicked, this, [&] { ++helpClicks; });
        ModalCloser closer; // in case the help window opens
        w()->helpButton()->setFocus();
        QTest::keyClick(w()->helpButton(), Qt::Key_Return);
        QCOMPARE(helpClicks, 1);
        QCOMPARE(form->CurrentStep, quint8(11));
    }

    void splittersKeepTheirLimits_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("drag");
        QTest::addColumn<int>("expected");
        // The task panel lies to the right of the handle, so a drag to the left (negative) widens
        // it and one to the right narrows it. The drags are longer than the panel can follow, so
        // the limit decides the result.
        QTest::addRow("task panel at most 300") << false << -400 << 300;
        QTest::addRow("task panel at least 100") << false << 400 << 100;
        QTest::addRow("task text at least 200 high") << true << -300 << 200;
    }
    void splittersKeepTheirLimits()
    {
        QFETCH(bool, vertical);
        QFETCH(int, drag);
        QFETCH(int, expected);
        QVERIFY(reachStep(1));
        form->resize(900, 700);
        auto *splitter = taskControl<QSplitter>(vertical ? "Splitter1" : "DesktopVSTaskSplitter");
        QWidget *taskPanel = taskControl("TaskPanel");
        QVERIFY(splitter && taskPanel);
        // The task text's half of the task panel (the results page has a Panel1 of its own).
        auto *taskHalf = taskPanel->findChild<QWidget *>(QStringLiteral("Panel1"));
        QVERIFY(taskHalf);
        // Handle 1 lies between the first and the second part; QSplitter's handle 0 is always
        // hidden.
        QSplitterHandle *handle = splitter->handle(1);
        const QPoint from = handle->rect().center();
        const QPoint to = from + (vertical ? QPoint(0, drag) : QPoint(drag, 0));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        // The event is built by hand to state that the left button is held down; QSplitterHandle
        // ignores a move without it.
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        const int size = vertical ? taskHalf->height() : taskPanel->width();
        QCOMPARE(size, expected);
    }

    // The workspace as laid out in the main window at its first size: each control's place
    // and size relative to the control it lies in. Frames and layout margins must not add up:
    // a bevel of 1 pixel is all that lies between a panel's edge and what is docked in it.
    void layoutMatchesTheTable_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("relativeTo");
        QTest::addColumn<QRect>("expected");
        // The numbers fit together. TaskPanel starts at 470, which is the 467 of DesktopPanel plus
        // a 3 pixel handle, and 470 + 162 gives the full 632. Progress cells are 30 apart, so the
        // twelfth stands at 5 + 11 * 30 = 335. Whoever changes one entry has to check its
        // neighbours.
        const struct {
            const char *control, *relativeTo;
            QRect expected;
        } rows[] = {
            {"BottomPanel", "TheoryFrame", {0, 397, 632, 37}},
            {"ProgressBarPanel", "BottomPanel", {1, 1, 365, 35}},
            {"NextButton", "BottomPanel", {473, 6, 73, 25}},
            {"HelpButton", "BottomPanel", {552, 6, 75, 25}},
            {"TaskPanel", "TheoryFrame", {470, 0, 162, 397}},
            {"Panel1", "TaskPanel", {1, 1, 160, 240}},
            {"TaskImage", "Panel1", {31, 8, 98, 33}},
            {"Memo", "Panel1", {0, 48, 160, 192}},
            {"Panel2", "TaskPanel", {1, 244, 160, 152}},
            {"DesktopPanel", "TheoryFrame", {0, 0, 467, 397}},
            {"PageArea", "DesktopPanel", {1, 1, 465, 395}},
            {"Step1StatusPanel", "ProgressBarPanel", {5, 5, 25, 25}},
            {"StepCStatusPanel", "ProgressBarPanel", {335, 5, 25, 25}},
        };
        for (const auto &row : rows)
            QTest::addRow("%s", row.control) << row.control << row.relativeTo << row.expected;
    }
    void layoutMatchesTheTable()
    {
        QFETCH(QString, control);
        QFETCH(QString, relativeTo);
        QFETCH(QRect, expected);
        QVERIFY(reachStep(1));
        // Looked up in the workspace: the introduction has a BottomPanel of its own.
        const QWidget *widget = w()->findChild<QWidget *>(control);
        // findChild looks below an object and never returns the object itself, so the workspace
        // needs a case of its own.
        const QWidget *ancestor =
            relativeTo == w()->objectName() ? w() : w()->findChild<QWidget *>(relativeTo);
        // mapTo() needs a real ancestor, so this is checked before it is called.
        QVERIFY(widget && ancestor && ancestor->isAncestorOf(widget));
        // Layouts settle while events are handled, so the comparison is repeated until it holds or
        // the time is up.
        QTRY_COMPARE(QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size()), expected);
    }

    // At its narrowest the task panel still shows the whole title picture, centred.
    void titlePictureWholeAtTheNarrowestTaskPanel()
    {
        QVERIFY(reachStep(1));
        auto *splitter = taskControl<QSplitter>("DesktopVSTaskSplitter");
        QWidget *taskPanel = taskControl("TaskPanel");
        auto *title = taskControl<QLabel>("TaskImage");
        QVERIFY(splitter && taskPanel && title);
        // Asks for a width of 0. The panel must stop at its minimum of 100 and not collapse.
        splitter->setSizes({splitter->width(), 0});
        QTRY_COMPARE(taskPanel->width(), 100);
        // 98 is the narrowest panel less its bevel of 1 pixel on either side.
        QCOMPARE(title->size(), QSize(98, 33));
        const QRect shown = QRect(title->mapTo(taskPanel, QPoint(0, 0)), title->size());
        // The top is the panel's bevel of 1 plus the picture's own offset of 8 in Panel1.
        QCOMPARE(shown, QRect(1, 9, 98, 33));
        QVERIFY(taskPanel->contentsRect().contains(shown));
        // The picture's rightmost drawn column shows in the panel, pixel for pixel.
        const QImage panel = taskPanel->grab().toImage();
        // Converted to a format with an alpha channel, so that drawn pixels can be told from
        // transparent ones.
        const QImage picture = title->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        // The columns are visited from left to right, so this ends as the rightmost one with an
        // opaque pixel, or stays -1 for an empty picture.
        int last = -1;
        for (int x = 0; x < 98; ++x)
            for (int y = 0; y < 33; ++y)
                if (qAlpha(picture.pixel(x, y)) == 255) last = x;
        QVERIFY(last > 90);
        // Transparent pixels let the panel's background through, so just the opaque ones can be
        // compared.
        for (int y = 0; y < 33; ++y)
            if (qAlpha(picture.pixel(last, y)) == 255)
                QCOMPARE(panel.pixelColor(shown.x() + last, shown.y() + y),
                         picture.pixelColor(last, y));
    }

    void wideningWidensThePageAreaOnly()
    {
        QVERIFY(reachStep(1));
        const QWidget *taskPanel = taskControl("TaskPanel");
        const QWidget *progressStrip = taskControl("ProgressBarPanel");
        QVERIFY(taskPanel && progressStrip);
        const int task = taskPanel->width();
        // Measured from the right edge, because the button must move with that edge; the progress
        // strip is measured from the left, where it stays.
        const int right = w()->width() - w()->nextButton()->geometry().right();
        const int strip = progressStrip->x();
        form->resize(form->width() + 200, form->height());
        QTRY_COMPARE(taskPanel->width(), task);
        QCOMPARE(w()->width() - w()->nextButton()->geometry().right(), right);
        QCOMPARE(progressStrip->x(), strip);
    }

    void resultsPageListsTheAttempts()
    {
        QVERIFY(reachStep(10));
        // Three failures after the opening "1" make the 4 that the results show for question 10.
        for (int i = 0; i < 3; ++i)
            form->failStep();
        while (form->CurrentStep < 12)
            form->passStep();
        const QString memo = w()->taskMemo()->toPlainText();
        // Switched on so that the check after the click proves that the results page turns it off.
        w()->helpButton()->setEnabled(true);

        QTest::mouseClick(w()->nextButton(), Qt::LeftButton);

        QCOMPARE(form->CurrentStep, quint8(13));
        QCOMPARE(visiblePages(), QStringList{QStringLiteral("StepDFrame")});
        QCOMPARE(w()->statusPanel(12)->frameShadow(), QFrame::Sunken);
        QVERIFY(!w()->helpButton()->isEnabled());
        QVERIFY(w()->nextButton()->isEnabled());
        QCOMPARE(w()->taskMemo()->toPlainText(), memo);
        // One-digit numbers have a space before the colon, so that the colons stand in line with
        // those of 10 to 12. Steps 7, 11 and 12 count no attempts and say "Пройден" instead.
        const QStringList lines{"Вопрос 1 : 1",       "Вопрос 2 : 1",       "Вопрос 3 : 1",
                                "Вопрос 4 : 1",       "Вопрос 5 : 1",       "Вопрос 6 : 1",
                                "Вопрос 7 : Пройден", "Вопрос 8 : 1",       "Вопрос 9 : 1",
                                "Вопрос 10: 4",       "Вопрос 11: Пройден", "Вопрос 12: Пройден"};
        TStepDFrame *results = w()->page<TStepDFrame>();
        const QWidget *list = results->findChild<QWidget *>(QStringLiteral("Panel1"));
        QVERIFY(list);
        for (int k = 1; k <= 12; ++k) {
            QCOMPARE(results->line(k)->text(), lines[k - 1]);
            // The lines follow each other every 16 pixels, from 0 for the first to 176 for the
            // twelfth.
            QCOMPARE(results->line(k)->pos(), QPoint(0, 16 * (k - 1)));
        }

        // "Далее >" now does nothing, and the list keeps to the upper left corner.
        QTest::mouseClick(w()->nextButton(), Qt::LeftButton);
        QCOMPARE(form->CurrentStep, quint8(13));
        QCOMPARE(results->line(12)->text(), lines[11]);
        form->resize(form->width() + 300, form->height() + 200);
        QTRY_COMPARE(list->pos(), QPoint(0, 0));
    }
};

// As the test class is defined in this source file, its moc output has to be included after it.
TARVELO_TEST_MAIN(TestLesson)
#include "tst_lesson.moc"
