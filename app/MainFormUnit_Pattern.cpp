// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: "Проверить развёртку" (Ctrl+R): the flat pattern on the board checked against
// the key, in the check window. The lesson goes on as before: the board keeps its lines and
// "Далее >" leads to the results page whatever the check found.

#include "app/HelpFormUnit.h"
#include "app/MainFormUnit.h"
#include "board/ris_frame.h"
#include "foldview/foldView.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/stepTable.h"
#include "pattern/patternCheck.h"
#include "patternview/patternCheckWindow.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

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
    PatternCheckWindow window(this);
    window.setCheck(pattern::checkPattern(lines, GridCells), m_patternChecks);
    connect(&window, &PatternCheckWindow::helpRequested, this, &TMainForm::showPatternHelp);
    // Further views of the same drawing, one line each: window.addView(view, title).
    window.addView(new FoldView(lines), QStringLiteral("Сложить"));
    window.exec();
}

void TMainForm::showPatternHelp(const QString &page)
{
    // Only the lesson's own pages, "help<step>.htm#part", as the check names them.
    static const QRegularExpression helpPart(QStringLiteral("^help(\\d{1,2})\\.htm(?:#(\\w+))?$"));
    const QRegularExpressionMatch match = helpPart.match(page);
    if (!match.hasMatch()) return;
    HelpForm->LoadHelpPage(quint8(match.captured(1).toUInt()));
    if (!match.captured(2).isEmpty()) HelpForm->WebBrowser1->scrollToAnchor(match.captured(2));
    HelpForm->exec();
}
