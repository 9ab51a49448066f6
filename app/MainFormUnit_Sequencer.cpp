// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: the lesson sequencer: the start routine, the dispatch of "Далее >", and the pass and
// fail patterns, each written once and driven by the step table.

#include "app/MainFormUnit.h"
#include "app/Step0FrameUnit.h"
#include "app/dataFile.h"
#include "controls/announce.h"
#include "lesson/StepDFrameUnit.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"
#include "lesson/taskText.h"

#include <QMessageBox>

std::optional<QString> TMainForm::readTaskText(const QString &fileName)
{
    // Opened by bare name: a text in the working folder wins over the installed one.
    const OutsideFile file =
        readOutsideFile(dataFilePath(QString(), executablePath, fileName), TaskTextLimit);
    if (!file.ok()) {
        QMessageBox::critical(this, QCoreApplication::applicationName(),
                              QStringLiteral("Cannot open file %1").arg(fileName));
        return std::nullopt;
    }
    return taskTextFromBytes(file);
}

bool TMainForm::loadTaskText(const QString &fileName)
{
    const std::optional<QString> text = readTaskText(fileName);
    if (!text) return false;
    // The memo lays a line out whole at every change of its width: a line of megabytes
    // would freeze the window on each resize.
    TheoryFrame->taskMemo()->setPlainText(text->size() > LongestMemoLine ? breakOverlongLines(*text)
                                                                         : *text);
    return true;
}

void TMainForm::resetLesson()
{
    for (QWidget *page : TheoryFrame->pages())
        page->hide();
    for (int step = FirstStep; step <= LastStep; ++step)
        TheoryFrame->resetCell(step);
    m_patternChecks = 0;
    m_lessonCheck.reset();
}

void TMainForm::StartExecute(QObject *)
{
    const StepRow &first = stepRow(FirstStep);
    if (!classStart()) return;
    if (CurrentStep != 0) {
        // A restart during the lesson begins afresh, but only once the first task text
        // can be read: a failed restart leaves the lesson as it was.
        if (!readTaskText(QLatin1String(first.taskText))) return;
        resetLesson();
    }
    CurrentStep = FirstStep;
    updateReportMenuItem();
    TheoryFrame->setCellColour(FirstStep, TTheoryFrame::CellGreen);
    TheoryFrame->setCellText(FirstStep, QStringLiteral("1"));
    runCommand(QLatin1String(first.clearCommand));
    if (!loadTaskText(QLatin1String(first.taskText))) return;
    TheoryFrame->nextButton()->setEnabled(false);
    TheoryFrame->helpButton()->setEnabled(false);
    enterPage(first, nullptr);
    TheoryFrame->show();
    Step0Frame->hide();
    announce(this, stepReached(FirstStep));
}

QString TMainForm::stepReached(quint8 step) const
{
    // The task text as one paragraph: its line breaks are only where the panel is narrow.
    const QString task = TheoryFrame->taskMemo()->toPlainText().simplified();
    return QStringLiteral("Шаг %1 из %2. %3").arg(step).arg(LastStep).arg(task);
}

void TMainForm::ClickNextExecute(QObject *Sender)
{
    if (CurrentStep < FirstStep || CurrentStep > LastStep) return;
    runCommand(QStringLiteral("Step%1CheckFrame").arg(QLatin1Char(stepLetter(CurrentStep))),
               Sender);
}

void TMainForm::enterPage(const StepRow &row, const StepRow *left)
{
    QWidget *page = TheoryFrame->page(QLatin1String(row.page));
    QWidget *panelLeft =
        row.panelShown ? page->findChild<QWidget *>(QLatin1String(row.panelHidden)) : nullptr;
    QWidget *pageLeft = left && qstrcmp(left->page, row.page) != 0
                            ? TheoryFrame->page(QLatin1String(left->page))
                            : nullptr;
    const auto hideLeft = [&] {
        if (panelLeft) panelLeft->hide();
        if (pageLeft) pageLeft->hide();
    };
    // A step whose page names a control to focus gets it straight away, and only then is the
    // page left hidden: hidden first, it would hand its focus to "Далее >" on the way, and a
    // screen reader would read that button with the whole progress strip before the step.
    if (!row.focus) hideLeft();
    if (row.panelShown) page->findChild<QWidget *>(QLatin1String(row.panelShown))->show();
    page->show();
    TheoryFrame->scrollPageToTopLeft();
    focusRowControl(row);
    if (row.focus) hideLeft();
}

void TMainForm::focusRowControl(const StepRow &row)
{
    if (!row.focus) return;
    QWidget *page = TheoryFrame->page(QLatin1String(row.page));
    if (auto *control = page->findChild<QWidget *>(QLatin1String(row.focus)))
        control->setFocus(Qt::TabFocusReason); // a letter cell reached so selects its letter
}

void TMainForm::passStep()
{
    if (CurrentStep < FirstStep || CurrentStep >= LastStep) return;
    const StepRow &passed = stepRow(CurrentStep);
    const StepRow &next = stepRow(CurrentStep + 1);
    // The text comes first: if it cannot be read, nothing else has changed.
    if (!loadTaskText(QLatin1String(next.taskText))) return;
    TheoryFrame->setCellPassed(passed.step);
    TheoryFrame->setCellColour(next.step, TTheoryFrame::CellGreen);
    if (asksQuestion(next.step)) TheoryFrame->setCellText(next.step, QStringLiteral("1"));
    CurrentStep = next.step;
    updatePatternMenuItem();
    classStepPassed(passed.step);
    TheoryFrame->helpButton()->setEnabled(false);
    if (next.clearCommand) runCommand(QLatin1String(next.clearCommand));
    enterPage(next, &passed);
    TheoryFrame->nextButton()->setEnabled(next.nextOnEntry);
    const QString judged = asksQuestion(passed.step)
                               ? QStringLiteral("Шаг %1: верно. ").arg(passed.step)
                               : QStringLiteral("Шаг %1 пройден. ").arg(passed.step);
    announce(this, judged + stepReached(next.step));
}

void TMainForm::failStep(const std::function<QString()> &given)
{
    if (CurrentStep < FirstStep || CurrentStep > LastStep || !asksQuestion(CurrentStep)) return;
    const StepRow &row = stepRow(CurrentStep);
    const int attempt = TheoryFrame->statusLabel(row.step)->text().toInt() + 1;
    TheoryFrame->setCellText(row.step, QString::number(attempt));
    // The answer's text is made only for a class record: without one nothing here changes.
    classWrongAnswer(row.step, attempt, classLesson() && given ? given() : QString());
    // Help is offered from the second wrong answer on.
    const bool helpOffered = attempt > 2 && !TheoryFrame->helpButton()->isEnabled();
    if (attempt > 2) TheoryFrame->helpButton()->setEnabled(true);
    TheoryFrame->nextButton()->setEnabled(row.nextAfterFail);
    runCommand(QLatin1String(row.clearCommand));
    focusRowControl(row);
    QString message = QStringLiteral("Шаг %1: неверно, попытка %2").arg(row.step).arg(attempt);
    if (helpOffered) message += QStringLiteral(". Доступна подсказка: кнопка «Подсказка»");
    announce(this, message);
}

void TMainForm::passOrFail(bool right, const std::function<QString()> &given)
{
    if (right)
        passStep();
    else
        failStep(given);
}

// --- steps without a question -----------------------------------------------------------

void TMainForm::Step7CheckFrameExecute(QObject *)
{
    passStep();
}

void TMainForm::StepBCheckFrameExecute(QObject *)
{
    passStep();
}

void TMainForm::StepCCheckFrameExecute(QObject *)
{
    TheoryFrame->helpButton()->setEnabled(false);
    TheoryFrame->setCellPassed(LastStep);
    CurrentStep = ResultsStep;
    TheoryFrame->page<TFrame2>()->hide();
    TheoryFrame->page<TStepDFrame>()->show();

    // One line per step, from the attempt numbers of the strip; the drawing and the study
    // pages have none and read as passed.
    TStepDFrame *results = TheoryFrame->page<TStepDFrame>();
    QStringList lines;
    for (quint8 step = FirstStep; step <= LastStep; ++step) {
        const QString prefix = step < 10 ? QStringLiteral("Вопрос %1 : ").arg(step)
                                         : QStringLiteral("Вопрос %1: ").arg(step);
        const QString result =
            asksQuestion(step) ? TheoryFrame->statusLabel(step)->text() : QStringLiteral("Пройден");
        results->line(step)->setText(prefix + result);
        results->line(step)->adjustSize();
        lines << results->line(step)->text();
    }
    results->updateReading();
    // The drawing can no longer change: it is checked now, once.
    m_lessonCheck = checkDrawing(TheoryFrame->page<TFrame2>()->lines());
    updateReportMenuItem();
    announce(this, QStringLiteral("Шаг 12 пройден. Урок окончен. Результаты: %1. Отчёт "
                                  "сохраняется командой «Сохранить отчёт...» (Ctrl+S)")
                       .arg(lines.join(QStringLiteral("; "))));
    classResults();
}
