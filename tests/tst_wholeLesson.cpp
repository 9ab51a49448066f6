// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The whole lesson as a pupil goes through it: from the introduction to the results page,
// through the real widgets of every page.

#include "tests/testSupport.h"

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "board/ris_frame.h"
#include "lesson/StepDFrameUnit.h"
#include "lesson/TheoryFrameUnit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

class TestWholeLesson : public MainWindowTest
{
    Q_OBJECT

private:
    template <typename T = QWidget> T *control(const char *page, const char *name) const
    {
        T *found = w()->page(QLatin1String(page))->findChild<T *>(QLatin1String(name));
        if (!found) qWarning("no %s on %s", name, page);
        return found;
    }

    void click(const char *page, const char *name)
    {
        auto *button = control<QAbstractButton>(page, name);
        QVERIFY(button);
        // On the round or square mark, where the pupil aims.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
    }

    // A pupil's pick: the list takes the focus and the arrow keys walk down to the item.
    void pick(const char *page, const char *name, int item)
    {
        auto *list = control<QComboBox>(page, name);
        QVERIFY(list);
        list->setFocus(Qt::TabFocusReason);
        while (list->currentIndex() < item)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > item)
            QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentIndex(), item);
    }

    // Letters typed one by one into whatever cell has the focus: the cells move it on.
    void type(const QString &letters)
    {
        for (const QChar c : letters) {
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
        }
    }

    void next()
    {
        QVERIFY(w()->nextButton()->isEnabled());
        QTest::mouseClick(w()->nextButton(), Qt::LeftButton);
    }

    void answerStep1Or2Right(const char *page)
    {
        click(page, "Question1Answer3RadioButton");
        click(page, "Question2Answer1RadioButton");
        click(page, "Question3Answer2RadioButton");
    }

    void answerSteps2To11Right()
    {
        answerStep1Or2Right("Step2Frame");
        next();
        QCOMPARE(form->CurrentStep, quint8(3));
        type(QStringLiteral("голниаандалиейа")); // lower case: the cells make capitals
        next();
        QCOMPARE(form->CurrentStep, quint8(4));
        click("Step4Frame", "Answer2CheckBox");
        click("Step4Frame", "Answer3CheckBox");
        next();
        QCOMPARE(form->CurrentStep, quint8(5));
        pick("Step5Frame", "Cube1ComboBox", 1);
        pick("Step5Frame", "Cube2ComboBox", 0);
        pick("Step5Frame", "Cube4ComboBox", 2);
        pick("Step5Frame", "Cube5ComboBox", 3);
        next();
        QCOMPARE(form->CurrentStep, quint8(6));
        type(QStringLiteral("ВИИМОГАЗМЕНЫЫНОСЫЕ"));
        next();
        QCOMPARE(form->CurrentStep, quint8(7));
        next();
        QCOMPARE(form->CurrentStep, quint8(8));
        const int views[] = {4, 0, 3, 5, 1, 2};
        for (int k = 0; k < 6; ++k)
            pick("Step89Frame", QStringLiteral("Answer%1ComboBox").arg(k + 1).toLatin1(), views[k]);
        next();
        QCOMPARE(form->CurrentStep, quint8(9));
        click("Step89Frame", "Answer1CheckBox");
        click("Step89Frame", "Answer4CheckBox");
        click("Step89Frame", "Answer5CheckBox");
        next();
        QCOMPARE(form->CurrentStep, quint8(10));
        click("StepAFrame", "Answer2RadioButton");
        next();
        QCOMPARE(form->CurrentStep, quint8(11));
        next();
        QCOMPARE(form->CurrentStep, quint8(12));
    }

    QStringList results() const
    {
        QStringList lines;
        for (int k = 1; k <= 12; ++k)
            lines << w()->page<TStepDFrame>()->line(k)->text();
        return lines;
    }

private slots:
    void init() { QVERIFY(openMainWindow()); }
    void cleanup() { QVERIFY(closeMainWindow()); }

    void everyTaskTextFitsTheTaskPanel_data()
    {
        QTest::addColumn<int>("step");
        for (int step = 1; step <= 12; ++step)
            QTest::addRow("Step%d.txt", step) << step;
    }
    void everyTaskTextFitsTheTaskPanel()
    {
        // The texts supplied with the lesson, in the window at its first size: the last line
        // of every task (its instruction) is read without scrolling.
        QFETCH(int, step);
        QVERIFY(QFile::exists(QStringLiteral("Step%1.txt").arg(step)));
        QVERIFY(reachStep(step));
        QPlainTextEdit *memo = w()->taskMemo();
        QVERIFY(!memo->toPlainText().trimmed().isEmpty());
        QCoreApplication::processEvents();
        // Shown from its first line, and its last line lies wholly inside the memo's visible
        // part. (The memo's scroll bar may still offer a line of room below the text.)
        QCOMPARE(memo->verticalScrollBar()->value(), 0);
        // The line end that closes the file leaves an empty line; the text ends before it.
        QTextBlock last = memo->document()->lastBlock();
        while (last.isValid() && last.text().trimmed().isEmpty())
            last = last.previous();
        QVERIFY(last.isValid());
        QTextCursor end(last);
        end.movePosition(QTextCursor::EndOfBlock);
        const QRect drawn = memo->cursorRect(end);
        QVERIFY2(drawn.bottom() < memo->viewport()->height(),
                 qPrintable(QStringLiteral("the last line ends at %1 of %2")
                                .arg(drawn.bottom())
                                .arg(memo->viewport()->height())));
    }

    void everyAnswerRightFirstTime()
    {
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        answerStep1Or2Right("Step1Frame");
        next();
        QCOMPARE(form->CurrentStep, quint8(2));
        answerSteps2To11Right();

        // The pupil draws two lines of the pattern, one of each kind, then leaves the board.
        TFrame2 *board = w()->page<TFrame2>();
        QTest::mousePress(board->PaintBox1, Qt::LeftButton, {}, QPoint(21, 21));
        QTest::mouseRelease(board->PaintBox1, Qt::LeftButton, {}, QPoint(121, 21));
        QTest::mouseClick(board->ToolButton2, Qt::LeftButton);
        QTest::mousePress(board->PaintBox1, Qt::LeftButton, {}, QPoint(21, 61));
        QTest::mouseRelease(board->PaintBox1, Qt::LeftButton, {}, QPoint(121, 61));
        QCOMPARE(board->SegmentCount, 2);
        QVERIFY(!board->Segments[0].DashDotDot);
        QVERIFY(board->Segments[1].DashDotDot);
        next();

        QCOMPARE(form->CurrentStep, quint8(13));
        QCOMPARE(results(),
                 (QStringList{"Вопрос 1 : 1", "Вопрос 2 : 1", "Вопрос 3 : 1", "Вопрос 4 : 1",
                              "Вопрос 5 : 1", "Вопрос 6 : 1", "Вопрос 7 : Пройден", "Вопрос 8 : 1",
                              "Вопрос 9 : 1", "Вопрос 10: 1", "Вопрос 11: Пройден",
                              "Вопрос 12: Пройден"}));
        for (int step = 1; step <= 12; ++step) {
            QCOMPARE(w()->statusPanel(step)->frameShadow(), QFrame::Sunken);
            QCOMPARE(w()->cellColour(step), TTheoryFrame::CellGreen);
        }

        // The pupil leaves with Alt+X. In the sanitizer build, LeakSanitizer then finds at
        // exit whatever of the whole lesson was left behind.
        QTest::keyClick(form, Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(!form->isVisible());
    }

    void wrongAnswersAndHelp()
    {
        QTest::mouseClick(form->Step0Frame->startButton(), Qt::LeftButton);
        // Step 1: all three questions answered with the first option, twice: wrong.
        for (int attempt = 0; attempt < 2; ++attempt) {
            click("Step1Frame", "Question1Answer1RadioButton");
            click("Step1Frame", "Question2Answer1RadioButton");
            click("Step1Frame", "Question3Answer1RadioButton");
            next();
        }
        QCOMPARE(w()->statusLabel(1)->text(), QStringLiteral("3"));
        QVERIFY(w()->helpButton()->isEnabled());
        {
            ModalCloser closer;
            QTest::mouseClick(w()->helpButton(), Qt::LeftButton);
            QCOMPARE(closer.closed, QStringList{QStringLiteral("Подсказка")});
        }
        // Back in the main window once the help is closed.
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QCOMPARE(w()->cellColour(1), TTheoryFrame::CellRed);
        answerStep1Or2Right("Step1Frame");
        next();
        QCOMPARE(form->CurrentStep, quint8(2));

        // Step 2 passes at once; steps 3 to 9 right as well. Step 10 is failed once with a
        // wrong choice, then twice by pressing "Далее >" again with nothing chosen.
        answerStep1Or2Right("Step2Frame");
        next();
        type(QStringLiteral("ГОЛНИААНДАЛИЕЙА"));
        next();
        click("Step4Frame", "Answer1CheckBox"); // one right, one wrong: a wrong answer
        click("Step4Frame", "Answer3CheckBox");
        next();
        QCOMPARE(w()->statusLabel(4)->text(), QStringLiteral("2"));
        QVERIFY(!w()->helpButton()->isEnabled());
        click("Step4Frame", "Answer2CheckBox");
        click("Step4Frame", "Answer3CheckBox");
        next();
        QCOMPARE(form->CurrentStep, quint8(5));
        while (form->CurrentStep < 10)
            form->passStep(); // steps 5 to 9 are covered by the first run
        click("StepAFrame", "Answer3RadioButton");
        for (int attempt = 0; attempt < 3; ++attempt)
            next();
        QCOMPARE(w()->statusLabel(10)->text(), QStringLiteral("4"));
        click("StepAFrame", "Answer1RadioButton");
        click("StepAFrame", "Answer2RadioButton"); // the last choice counts
        next();
        next();
        next();

        QCOMPARE(form->CurrentStep, quint8(13));
        const QStringList lines = results();
        QCOMPARE(lines[0], QStringLiteral("Вопрос 1 : 3"));
        QCOMPARE(lines[3], QStringLiteral("Вопрос 4 : 2"));
        QCOMPARE(lines[9], QStringLiteral("Вопрос 10: 4"));
        QCOMPARE(w()->cellColour(1), TTheoryFrame::CellRed);
        QCOMPARE(w()->statusPanel(1)->frameShadow(), QFrame::Sunken);
        QCOMPARE(w()->cellColour(4), TTheoryFrame::CellGreen);
    }
};

TARVELO_TEST_MAIN(TestWholeLesson)
#include "tst_wholeLesson.moc"
