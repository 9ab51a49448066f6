// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: "Проверить развёртку" (Ctrl+R): the flat pattern on the board checked against
// the key, in the check window. The lesson goes on as before: the board keeps its lines and
// "Далее >" leads to the results page whatever the check found.

#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "board/ris_frame.h"
#include "classroom/classLesson.h"
#include "controls/announce.h"
#include "foldview/foldView.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"
#include "pattern/patternCheck.h"
#include "patternview/patternCheckWindow.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimer>

void TMainForm::createPatternCheck()
{
    PatternMenuItem = new QAction(QStringLiteral("Проверить развёртку"), this);
    PatternMenuItem->setObjectName(QStringLiteral("PatternMenuItem"));
    PatternMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // After "Сохранить отчёт...".
    FileMainMenuItem->insertAction(FileMainLine1MenuItem, PatternMenuItem);
    connect(PatternMenuItem, &QAction::triggered, this,
            [this] { runCommand(QStringLiteral("StepCCheckPattern"), PatternMenuItem); });
    updatePatternMenuItem();
}

void TMainForm::updatePatternMenuItem()
{
    PatternMenuItem->setEnabled(CurrentStep == LastStep || CurrentStep == ResultsStep);
}

void TMainForm::StepCCheckPatternExecute(QObject *)
{
    if (CurrentStep != LastStep && CurrentStep != ResultsStep) return;
    // The checks of the pupil at work; a look from the results page is the teacher's.
    if (CurrentStep == LastStep) ++m_patternChecks;

    // What is on the board now: on step 12 the pupil may have drawn since the last look.
    const QList<pattern::Line> lines = TheoryFrame->page<TFrame2>()->lines();
    const pattern::PatternCheck check = checkDrawing(lines);
    if (CurrentStep == LastStep) classPatternChecked(m_patternChecks, check);
    PatternCheckWindow window(this);
    // While the pupil can still draw, the window gives no answer away; once the drawing can
    // no longer change, it shows the missing lines too.
    window.setCheck(check, m_patternChecks, GridCells,
                    CurrentStep == LastStep ? PatternCheckWindow::Answer::Hidden
                                            : PatternCheckWindow::Answer::Shown);
    connect(&window, &PatternCheckWindow::helpRequested, this, &TMainForm::showPatternHelp);
    // Further views of the same drawing, one line each: window.addView(view, title).
    FoldModel fold = FoldModel::fromLines(lines, lessonTray().height);
    fold.noteCheck(check);
    auto *foldView = new FoldView;
    foldView->setModel(fold);
    window.addView(foldView, QStringLiteral("Сложить"));
    window.exec();
}

void TMainForm::showPatternHelp(const QString &page)
{
    // Only the lesson's own pages, "help<step>.htm#part", as the check names them.
    static const QRegularExpression helpPart(QStringLiteral("^help(\\d{1,2})\\.htm(?:#(\\w+))?$"));
    const QRegularExpressionMatch match = helpPart.match(page);
    if (!match.hasMatch()) return;
    // Help on the board is help on step 12, as if "Подсказка" were pressed.
    if (CurrentStep == LastStep) {
        TheoryFrame->setCellColour(CurrentStep, TTheoryFrame::CellRed);
        classHelpOpened();
    }
    HelpForm->LoadHelpPage(quint8(match.captured(1).toUInt()));
    const QString part = match.captured(2);
    if (!part.isEmpty() && HelpForm->WebBrowser1->showPart(part)) {
        // Said once the window is up: the part's heading, where the caret now stands.
        const QString title = HelpForm->WebBrowser1->textCursor().block().text().trimmed();
        QTimer::singleShot(0, HelpForm.get(), [this, title] {
            announce(HelpForm->WebBrowser1, QStringLiteral("Раздел подсказки: ") + title);
        });
    }
    HelpForm->exec();
}
