// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: the lesson's record in the class folder. With no class folder set nothing here
// runs beyond the settings lookup: no dialog, no thread, no file.

#include "app/MainFormUnit.h"
#include "board/ris_frame.h"
#include "classroom/classLesson.h"
#include "classroom/classSettings.h"
#include "classroom/pupilNameDialog.h"
#include "lesson/TheoryFrameUnit.h"
#include "lesson/lessonReport.h"
#include "pattern/patternCheck.h"
#include "patternview/boardLines.h"

#include <QMessageBox>

void TMainForm::setUpClass()
{
    const QString folder = configuredClassFolder();
    if (folder.isEmpty()) return;
    // Created at start-up, so that what an earlier lesson left on this computer is
    // delivered now.
    m_classLesson = new ClassLesson(folder, defaultOutboxRoot(), this);
    connect(m_classLesson, &ClassLesson::keptLocally, this, &TMainForm::classKeptLocally);
}

bool TMainForm::classStart()
{
    if (!m_classLesson) return true;
    const AccountSettings accounts = configuredAccounts();
    const QString account = currentAccount();
    PupilNameDialog dialog(nameChoice(accounts, account, m_classLesson->roster()), this);
    // A list still on its way from a slow share is shown once it arrives.
    connect(m_classLesson, &ClassLesson::rosterRead, &dialog, [this, &dialog] {
        if (m_classLesson->roster()) dialog.setRoster(*m_classLesson->roster());
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    const PupilIdentity pupil = dialog.pupil();
    // On an account several pupils use, the next one is offered nothing.
    if (!accounts.isShared(account)) rememberPupil(pupil);
    m_classLesson->start(pupil);
    return true;
}

void TMainForm::classStepPassed(quint8 step)
{
    if (m_classLesson) m_classLesson->stepPassed(step);
}

void TMainForm::classWrongAnswer(quint8 step, int attempt)
{
    if (m_classLesson) m_classLesson->wrongAnswer(step, attempt);
}

void TMainForm::classHelpOpened()
{
    if (m_classLesson) m_classLesson->helpOpened(CurrentStep);
}

void TMainForm::classResults()
{
    if (!m_classLesson || !m_classLesson->running()) return;
    const LessonReport report = currentReport(m_classLesson->record().pupil);
    QList<DrawnLine> drawing;
    for (const TSegment &s : report.drawing)
        drawing << DrawnLine{s.Col1, s.Row1, s.Col2, s.Row2, s.DashDotDot};
    m_classLesson->finished(drawing,
                            patternResult(pattern::checkPattern(patternLines(report.drawing))),
                            lessonReportPdf(report));
}

void TMainForm::classKeptLocally()
{
    // Told once, without stopping the lesson.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Папка класса"),
                                QStringLiteral("Папка класса сейчас недоступна. Результат урока "
                                               "сохранён на этом компьютере и попадёт к учителю "
                                               "позже. Урок можно продолжать."),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ClassKeptLocallyBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
